#pragma once

#include <QColor>

#include "form/Colour.h"

namespace velmo::qt {

// A colour as form::drawnColour says it is drawn; the desktop's colours
// from the application's palette.
QColor toQColor(form::Colour colour);

}  // namespace velmo::qt

#pragma once

#include <QColor>

#include "form/Colour.h"

namespace velmo::qt {

// An RGB colour as it is; a system colour as the desktop's palette has it.
QColor toQColor(form::Colour colour);

}  // namespace velmo::qt

#pragma once

#include <QColor>

#include "platform/Colour.h"

namespace velmo::qt {

// An RGB colour as it is; a system colour as the desktop's palette has it.
QColor toQColor(Colour colour);

}  // namespace velmo::qt

#pragma once

#include "win32/WindowsApi.h"

#include "form/Colour.h"

namespace velmo::win32 {

// The Windows colour of a model's colour: RGB values as they are, system
// colours from the system's scheme.
COLORREF colourRef(form::Colour colour);

}  // namespace velmo::win32

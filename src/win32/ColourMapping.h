#pragma once

#include "win32/WindowsApi.h"

#include "form/Colour.h"

namespace velmo::win32 {

// A model's colour as form::drawnColour says it is drawn; the desktop's
// colours come from the system's scheme.
COLORREF colourRef(form::Colour colour);

}  // namespace velmo::win32

#pragma once

#include "win32/WindowsApi.h"

#include <cstdint>

namespace velmo::win32 {

// True while the virtual key is held down (the state of the message being
// handled).
bool keyHeld(int key);

// The model's shift bits (Shift 1, Ctrl 2, Alt 4) for a key press: the
// modifiers held, and the pressed key itself when it is one.
std::int16_t shiftBitsFor(WPARAM key);

// The shift bits plus form::kOtherModifierMask while a Windows key is held:
// the chord that form::MenuKeys decides on.
std::int16_t chordBitsFor(WPARAM key);

}  // namespace velmo::win32

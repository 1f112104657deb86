/*
 * Turns the keyboard state into modifier bits: chordBitsFor extends shiftBitsFor, and both ask
 * keyHeld.
 */
#include "win32/KeyCodes.h"

#include "form/MenuKeys.h"
#include "form/Window.h"

namespace velmo::win32 {

bool keyHeld(int key) {
    // The high bit means down. The low bit is the toggle state, so Caps Lock being on does not
    // count as held.
    return (GetKeyState(key) & 0x8000) != 0;
}

std::int16_t shiftBitsFor(WPARAM key) {
    std::int16_t bits = 0;
    if (keyHeld(VK_SHIFT) || key == VK_SHIFT) {
        bits |= form::kShiftMask;
    }
    if (keyHeld(VK_CONTROL) || key == VK_CONTROL) {
        bits |= form::kCtrlMask;
    }
    if (keyHeld(VK_MENU) || key == VK_MENU) {
        bits |= form::kAltMask;
    }
    return bits;
}

std::int16_t chordBitsFor(WPARAM key) {
    std::int16_t bits = shiftBitsFor(key);
    if (keyHeld(VK_LWIN) || keyHeld(VK_RWIN)) {
        bits |= form::kOtherModifierMask;
    }
    return bits;
}

}  // namespace velmo::win32

#pragma once

#include <cstdint>

class QKeyEvent;

namespace velmo::qt {

// The game's key code of a pressed key: letters 65-90, digits 48-57,
// F1-F12 112-123, Shift 16, Ctrl 17, Alt 18, Enter 13, Esc 27, Space 32,
// Backspace 8, Tab 9, arrows 37-40, the keypad 96-111, punctuation on the
// codes of the keys that carry it; 0 for a key without a code.
std::int16_t keyCode(const QKeyEvent& event);

// The modifier bits held with it (Shift 1, Ctrl 2, Alt 4). A modifier key
// pressed alone reports its own bit.
std::int16_t shiftBits(const QKeyEvent& event);

// The modifier bits of the menu keys' chords: shiftBits, plus
// form::kOtherModifierMask while the Meta key is held.
std::int16_t chordBits(const QKeyEvent& event);

}  // namespace velmo::qt

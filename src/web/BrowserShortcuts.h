#pragma once

#include <cstdint>
#include <string>

#include "form/MenuItem.h"

namespace velmo::web {

// The design's Ctrl shortcuts in the browser. The browser keeps Ctrl+N (a new
// window) for itself and never hands it to a page, so Normal takes Ctrl+B;
// every other shortcut is the design's.

// The letter of a menu item's Ctrl shortcut in the browser; 0 for none.
char browserShortcutLetter(const form::MenuItem& item);

// The shortcut as the menu shows it, "Ctrl+R"; empty for none.
std::string shortcutLabel(const form::MenuItem& item);

// The key the shared menu keys (form::MenuKeys) are asked about for a key
// pressed in the browser: Ctrl+B as the design's Ctrl+N, any other key as
// it is. `modifiers` are the bits of form::ShiftBits.
std::int16_t designKeyCode(std::int16_t keyCode, std::int16_t modifiers);

}  // namespace velmo::web

#pragma once

#include "win32/WindowsApi.h"

namespace velmo::win32 {

// Switches the input method of a window on, in hiragana: open, native
// (kana) and full-width; the romaji flag stays as the player set it.
void switchInputMethodOn(HWND window);

}  // namespace velmo::win32

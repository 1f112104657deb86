/*
 * Opens a window's input method and sets its conversion mode; a window without an input context is
 * left alone.
 */
#include "win32/InputMethodSwitch.h"

#include <imm.h>

namespace velmo::win32 {

void switchInputMethodOn(HWND window) {
    HIMC context = ImmGetContext(window);
    if (context == nullptr) {
        return;
    }
    ImmSetOpenStatus(context, TRUE);
    DWORD conversion = 0;
    DWORD sentence = 0;
    if (ImmGetConversionStatus(context, &conversion, &sentence) == 0) {
        sentence = IME_SMODE_PHRASEPREDICT;
    }
    // Keeps just the roman bit of the old mode; others, such as katakana, are cleared.
    conversion = (conversion & IME_CMODE_ROMAN) | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    ImmSetConversionStatus(context, conversion, sentence);
    ImmReleaseContext(window, context);
}

}  // namespace velmo::win32

/*
 * Asks Windows for the MB_OK sound, without waiting for it to finish.
 */
#include "win32/Win32Beeper.h"

#include "win32/WindowsApi.h"

namespace velmo::win32 {

void Win32Beeper::beep() {
    MessageBeep(MB_OK);
}

}  // namespace velmo::win32

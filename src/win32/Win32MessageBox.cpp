/*
 * Shows the error and blocks between the driver's hold and release.
 */
#include "win32/Win32MessageBox.h"

#include "win32/WideText.h"
#include "win32/Win32SchedulerDriver.h"

namespace velmo::win32 {

void Win32MessageBox::showError(const Text& message) {
    const std::wstring text = toWide(message);
    // A destroyed window counts as no owner, and the box is then task-modal.
    const HWND owner = owner_ != nullptr && IsWindow(owner_) ? owner_ : nullptr;
    driver_.hold();
    ::MessageBoxW(owner, text.c_str(), L"Velmo", MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
    driver_.release();
}

}  // namespace velmo::win32

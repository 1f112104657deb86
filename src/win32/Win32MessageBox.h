#pragma once

#include "win32/WindowsApi.h"

#include "platform/MessageBox.h"

namespace velmo::win32 {

class Win32SchedulerDriver;

// A modal error box (MessageBoxW): error icon, one OK button, the title
// "Velmo", over the main window. While it is open the timers stand still,
// so that no timer event runs inside the handler that asked for the box.
class Win32MessageBox : public MessageBox {
  public:
    // `driver` is held while a box is open.
    explicit Win32MessageBox(Win32SchedulerDriver& driver) : driver_(driver) {}

    void setOwner(HWND owner) { owner_ = owner; }

    void showError(const Text& message) override;

  private:
    HWND owner_ = nullptr;
    Win32SchedulerDriver& driver_;
};

}  // namespace velmo::win32

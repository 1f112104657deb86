#pragma once

#include "win32/WindowsApi.h"

#include "platform/Shell.h"

namespace velmo::win32 {

// Opens a document with the program Windows associates with its kind of
// file (ShellExecuteW "open"), from the given folder, shown normally.
class Win32Shell : public Shell {
  public:
    void setOwner(HWND owner) { owner_ = owner; }
    bool openDocument(const Text& folder, const Text& fileName) override;

  private:
    HWND owner_ = nullptr;
};

}  // namespace velmo::win32

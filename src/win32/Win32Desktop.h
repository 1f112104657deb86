#pragma once

#include "platform/Desktop.h"

namespace velmo::win32 {

// The work area of every monitor (the screen without the taskbar), in
// screen twips.
class Win32Desktop : public Desktop {
  public:
    std::vector<ScreenRect> screens() override;
};

}  // namespace velmo::win32

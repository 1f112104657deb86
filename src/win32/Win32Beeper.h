#pragma once

#include "platform/Beeper.h"

namespace velmo::win32 {

// The system's default sound (MessageBeep), as Windows programs beep.
class Win32Beeper : public Beeper {
  public:
    void beep() override;
};

}  // namespace velmo::win32

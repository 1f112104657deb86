#pragma once

#include "platform/Clock.h"

namespace velmo::win32 {

// The local date and time, to the whole second.
class Win32Clock : public DateTimeSource {
  public:
    DateTime now() override;
};

}  // namespace velmo::win32

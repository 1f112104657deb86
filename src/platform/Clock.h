#pragma once

#include "text/DateTime.h"

namespace velmo {

// The current local date and time.
class DateTimeSource {
  public:
    virtual ~DateTimeSource() = default;
    virtual DateTime now() = 0;
};

}  // namespace velmo

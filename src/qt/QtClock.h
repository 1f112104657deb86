#pragma once

#include "platform/Clock.h"
#include "platform/LocaleText.h"

namespace velmo::qt {

// The local date and time, to the whole second.
class QtClock : public DateTimeSource {
  public:
    DateTime now() override;
};

}  // namespace velmo::qt

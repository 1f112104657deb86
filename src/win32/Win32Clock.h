#pragma once

#include "platform/Clock.h"
#include "platform/LocaleText.h"

namespace velmo::win32 {

// The local date and time, and their text in the user's locale: the short
// date and the long time of the user's regional settings.
class Win32Clock : public DateTimeSource, public LocaleText {
  public:
    DateTime now() override;
    Text generalDate(const DateTime& when) override;
    char16_t decimalSeparator() override;
};

}  // namespace velmo::win32

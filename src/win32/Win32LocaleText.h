#pragma once

#include "platform/LocaleText.h"

namespace velmo::win32 {

// Dates and numbers in the user's locale: the short date and the long time
// of the user's regional settings, and their decimal separator.
class Win32LocaleText : public LocaleText {
  public:
    Text generalDate(const DateTime& when) override;
    char16_t decimalSeparator() override;
};

}  // namespace velmo::win32

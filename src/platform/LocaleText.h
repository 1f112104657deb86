#pragma once

#include "text/DateTime.h"
#include "text/Text.h"

namespace velmo {

// Conversions that follow the user's locale.
class LocaleText {
  public:
    virtual ~LocaleText() = default;
    // The locale's short date, one blank, the locale's long time without a
    // time-zone name; the time is left out at exactly midnight.
    virtual Text generalDate(const DateTime& when) = 0;
    // The locale's decimal separator.
    virtual char16_t decimalSeparator() = 0;
};

}  // namespace velmo

#pragma once

#include <cstdint>

#include "platform/Text.h"

namespace velmo {

// A local date and time in whole seconds; all zero means "no date yet".
struct DateTime {
    int year = 0;
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    bool isMidnight() const { return hour == 0 && minute == 0 && second == 0; }
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class DateTimeSource {
  public:
    virtual ~DateTimeSource() = default;
    virtual DateTime now() = 0;
};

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

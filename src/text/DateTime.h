#pragma once

#include <cstdint>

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

}  // namespace velmo

/*
 * Reads the local wall clock, which can jump when the system time changes; milliseconds are
 * dropped.
 */
#include "win32/Win32Clock.h"

#include "win32/WindowsApi.h"

namespace velmo::win32 {

DateTime Win32Clock::now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return DateTime{local.wYear, local.wMonth,  local.wDay,
                    local.wHour, local.wMinute, local.wSecond};
}

}  // namespace velmo::win32

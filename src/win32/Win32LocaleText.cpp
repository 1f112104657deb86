/*
 * Asks Windows to format dates and the decimal separator for the user's locale; where Windows
 * gives no separator, a full stop is used.
 */
#include "win32/Win32LocaleText.h"

#include "win32/WindowsApi.h"

#include <string>

#include "win32/WideText.h"

namespace velmo::win32 {

Text Win32LocaleText::generalDate(const DateTime& when) {
    SYSTEMTIME at{};
    at.wYear = static_cast<WORD>(when.year);
    at.wMonth = static_cast<WORD>(when.month);
    at.wDay = static_cast<WORD>(when.day);
    at.wHour = static_cast<WORD>(when.hour);
    at.wMinute = static_cast<WORD>(when.minute);
    at.wSecond = static_cast<WORD>(when.second);
    wchar_t buffer[128] = {};
    std::wstring text;
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &at, nullptr, buffer, 128,
                        nullptr) > 0) {
        text = buffer;
    }
    // At midnight the time is left out and the date stands alone; otherwise a space and the time
    // follow it.
    if (!when.isMidnight() &&
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &at, nullptr, buffer, 128) > 0) {
        text += L' ';
        text += buffer;
    }
    return fromWide(text);
}

char16_t Win32LocaleText::decimalSeparator() {
    wchar_t buffer[8] = {};
    // The count includes the terminating null, so an empty separator still returns 1 and needs its
    // own test.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) > 0 &&
        buffer[0] != L'\0') {
        return static_cast<char16_t>(buffer[0]);
    }
    return u'.';
}

}  // namespace velmo::win32

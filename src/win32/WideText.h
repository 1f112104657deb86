#pragma once

#include <string>
#include <string_view>

#include "text/Text.h"

namespace velmo::win32 {

// The game's UTF-16 text as Windows' wide strings (wchar_t is 16 bits on
// Windows), and back.
inline std::wstring toWide(TextView text) {
    return std::wstring(text.begin(), text.end());
}

inline Text fromWide(std::wstring_view wide) {
    return Text(wide.begin(), wide.end());
}

// UTF-8 (the game's command strings) as a wide string.
std::wstring wideFromUtf8(std::string_view utf8);

}  // namespace velmo::win32

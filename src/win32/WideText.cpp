/*
 * Converts UTF-8 in two steps, by way of UTF-16 Text.
 */
#include "win32/WideText.h"

namespace velmo::win32 {

std::wstring wideFromUtf8(std::string_view utf8) {
    return toWide(fromUtf8(utf8));
}

}  // namespace velmo::win32

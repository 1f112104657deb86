#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/Text.h"

namespace velmo::ansi {

// The game's ANSI text is code page 932, Shift-JIS with the Windows mapping
// ("～" U+FF5E, "－" U+FF0D, "￥" U+FFE5, 0x5C the backslash).

// Decodes strictly; empty on an invalid or cut-off byte sequence.
std::optional<Text> decode(std::string_view bytes);

// Decodes, turning each invalid byte into U+FFFD and going on.
Text decodeLenient(std::string_view bytes);

// Encodes; empty when a character has no code in the code page.
std::optional<std::string> encode(TextView text);

// The character's code (single byte, or lead byte * 256 + trail byte), or -1
// when it has none.
int charCode(char16_t ch);

// The character with the given code, or empty when the code is not valid.
Text charFromCode(int code);

}  // namespace velmo::ansi

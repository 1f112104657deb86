#pragma once

#include <string>
#include <string_view>

namespace velmo {

// Every text of the game is UTF-16 and compared code unit by code unit.
using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 <-> UTF-16. Invalid UTF-8 sequences decode to U+FFFD; unpaired
// surrogates encode as U+FFFD.
Text fromUtf8(std::string_view utf8);
std::string toUtf8(TextView text);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

}  // namespace velmo

#pragma once

#include <cstdint>

#include "text/Text.h"

namespace velmo::play {

// The password is the time raised to this power, written as a double, each
// character's ANSI code shifted by the addend. With 4 the text takes the
// exponent form from 5624 seconds on (5624^4 > 10^15).
inline constexpr double kPasswordExponent = 4.0;
// 17 keeps every character a number text can hold within printable ASCII:
// digits -> 'A'..'J', '.' -> '?', ',' -> '=', 'E' -> 'V', '+' -> '<'.
inline constexpr int kPasswordAddend = 17;

// `angou`: the password of a number text, one character for each character.
Text angou(const Text& motomoji);

// The number text of a level time (`motomoji`): byou^4 by the platform's
// double-to-text rule, with the locale's decimal separator when it is a
// printable ASCII character that stays printable after the shift, else '.'.
Text passwordNumberText(std::int16_t byou, char16_t localeSeparator);

}  // namespace velmo::play

#include "play/Password.h"

#include <cmath>

#include "text/AnsiCodec.h"
#include "text/NumberText.h"

namespace velmo::play {

Text angou(const Text& motomoji) {
    Text password;
    password.reserve(motomoji.size());
    for (char16_t ch : motomoji) {
        const auto code = static_cast<std::int16_t>(ansi::charCode(ch));
        password += ansi::charFromCode(code + kPasswordAddend);
    }
    return password;
}

Text passwordNumberText(std::int16_t byou, char16_t localeSeparator) {
    // The locale's separator is used when its shifted code stays printable
    // ASCII (0x21 .. 0x7E); any other separator is written as '.'.
    const bool usable = localeSeparator >= 0x21 && localeSeparator <= 0x7E - kPasswordAddend;
    const char16_t separator = usable ? localeSeparator : u'.';
    return numbers::doubleText(std::pow(static_cast<double>(byou), kPasswordExponent), separator);
}

}  // namespace velmo::play

// The CP932 codec, both ways. The input is decoded as bytes and, taken two
// bytes a unit, encoded as UTF-16 text. Checked: valid bytes decode the same
// strictly and leniently, and their text encodes back to bytes that decode
// to it; an invalid byte shows as U+FFFD; a character has a code exactly
// when it encodes, and the code gives the character back; text that encodes
// keeps one character per character through a round trip.

#include <algorithm>
#include <cstring>

#include "FuzzCheck.h"
#include "text/AnsiCodec.h"
#include "text/Text.h"

namespace velmo::fuzz {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// Characters checked one by one per input: the code lookups open a
// converter each, and the whole text is checked anyway.
constexpr std::size_t kCharactersChecked = 24;

bool hasSurrogate(const Text& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

void checkCharacters(const Text& text) {
    for (std::size_t i = 0; i < std::min(text.size(), kCharactersChecked); ++i) {
        const char16_t ch = text[i];
        const int code = ansi::charCode(ch);
        const std::optional<std::string> bytes = ansi::encode(TextView(&ch, 1));
        require((code >= 0) == bytes.has_value(), "a character has a code when it encodes");
        if (code < 0) {
            continue;
        }
        require(code <= 0xFF ? bytes->size() == 1 : bytes->size() == 2,
                "a code below 256 is one byte, others two");
        const Text back = ansi::charFromCode(code);
        require(ansi::encode(back) == bytes, "the character of a code has that code");
    }
}

}  // namespace
}  // namespace velmo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    using fuzz::require;
    const std::string_view bytes = fuzz::bytesOf(data, size);

    const std::optional<Text> strict = ansi::decode(bytes);
    const Text lenient = ansi::decodeLenient(bytes);
    require(lenient.size() <= bytes.size(), "every character takes a byte at least");
    require(!fuzz::hasSurrogate(lenient), "code page 932 decodes into the BMP only");
    if (strict) {
        require(*strict == lenient, "valid bytes decode the same strictly and leniently");
        require(strict->find(fuzz::kReplacement) == Text::npos, "valid bytes hold no U+FFFD");
        const std::optional<std::string> again = ansi::encode(*strict);
        require(again.has_value(), "decoded text encodes");
        require(again->size() >= strict->size() && again->size() <= 2 * strict->size(),
                "one or two bytes a character");
        require(ansi::decode(*again) == strict, "decoded text encodes to bytes of the same text");
        fuzz::checkCharacters(*strict);
    } else {
        require(lenient.find(fuzz::kReplacement) != Text::npos, "an invalid byte shows as U+FFFD");
    }

    Text text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    const std::optional<std::string> encoded = ansi::encode(text);
    if (encoded) {
        const std::optional<Text> back = ansi::decode(*encoded);
        require(back.has_value(), "encoded bytes decode");
        require(back->size() == text.size(), "one character for each character");
        require(ansi::encode(*back) == encoded, "the round trip settles after one pass");
    }
    fuzz::checkCharacters(text);
    return 0;
}

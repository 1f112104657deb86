// Code page 932 from tables written at build time (see
// tools/cp932/make_cp932_table.py), for platforms whose C library has no
// CP932 converter: the browser's has none, and its Shift-JIS differs from
// Windows' mapping.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "text/AnsiCodec.h"

namespace velmo::ansi {
namespace {

#include "text/Cp932Table.inc"

using Pair = std::uint16_t[2];

// The second member of the pair whose first member is `key`, or -1.
template <std::size_t N>
int lookUp(const Pair (&table)[N], unsigned key) {
    const Pair* found = std::lower_bound(std::begin(table), std::end(table), key,
                                         [](const Pair& pair, unsigned k) { return pair[0] < k; });
    return found != std::end(table) && (*found)[0] == key ? (*found)[1] : -1;
}

bool isLeadByte(unsigned byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Decodes; a bad byte becomes `replacement` when there is one (and the next
// byte is tried afresh, as a lead byte whose trail is bad counts alone), else
// the whole decode fails.
std::optional<Text> run(std::string_view bytes, std::optional<char16_t> replacement) {
    Text text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        int ch = -1;
        std::size_t length = 1;
        if (byte < 0x80) {
            ch = byte;
        } else if (isLeadByte(byte)) {
            if (at + 1 < bytes.size()) {
                const auto trail = static_cast<unsigned char>(bytes[at + 1]);
                ch = lookUp(kCp932ToUnicode, byte * 256U + trail);
                length = 2;
            }
        } else {
            ch = lookUp(kCp932ToUnicode, byte);
        }
        if (ch < 0) {
            if (!replacement) {
                return std::nullopt;
            }
            text += *replacement;
            ++at;
            continue;
        }
        text += static_cast<char16_t>(ch);
        at += length;
    }
    return text;
}

}  // namespace

std::optional<Text> decode(std::string_view bytes) {
    return run(bytes, std::nullopt);
}

Text decodeLenient(std::string_view bytes) {
    return run(bytes, u'\uFFFD').value_or(Text());
}

std::optional<std::string> encode(TextView text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t ch : text) {
        if (ch < 0x80) {
            bytes.push_back(static_cast<char>(ch));
            continue;
        }
        const int code = lookUp(kUnicodeToCp932, ch);
        if (code < 0) {
            return std::nullopt;
        }
        if (code > 0xFF) {
            bytes.push_back(static_cast<char>(code >> 8));
        }
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

}  // namespace velmo::ansi

// Code page 932 through Windows' own converters, with the same rules as the
// iconv codec of the other platforms: a strict decode fails on any byte
// that is no character, a lenient one turns each such byte into U+FFFD and
// goes on with the next byte, and an encode fails on any character the code
// page cannot hold exactly (no best-fit substitutes).

#include <windows.h>

#include <cstdint>
#include <string>

#include "text/AnsiCodec.h"

namespace velmo::ansi {
namespace {

constexpr UINT kCodePage = 932;
constexpr char16_t kReplacement = u'\uFFFD';
// Windows' default character for code page 932, and its own bytes.
constexpr wchar_t kDefaultChar = L'\u30FB';
constexpr std::string_view kDefaultCharBytes = "\x81\x45";

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
bool isSingleByte(unsigned char b) {
    return b < 0x80 || (b >= 0xA1 && b <= 0xDF);
}

// The character of one byte or one byte pair, or nothing when the bytes are
// not a character of the code page.
std::optional<wchar_t> decodeOne(std::string_view bytes) {
    wchar_t out[2] = {};
    const int got = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), out, 2);
    if (got != 1) {
        return std::nullopt;
    }
    if (out[0] == kDefaultChar && bytes != kDefaultCharBytes) {
        return std::nullopt;  // an unmapped pair that the converter let through
    }
    return out[0];
}

// Decodes; `lenient` replaces each byte that starts no character.
std::optional<Text> decodeBytes(std::string_view bytes, bool lenient) {
    Text text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        if (isSingleByte(b)) {
            length = 1;
        } else if (isLeadByte(b) && i + 1 < bytes.size() &&
                   isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            length = 2;
        }
        std::optional<wchar_t> ch;
        if (length == 1 && b < 0x80) {
            ch = static_cast<wchar_t>(b);
        } else if (length != 0) {
            ch = decodeOne(bytes.substr(i, length));
        }
        if (!ch) {
            if (!lenient) {
                return std::nullopt;
            }
            text.push_back(kReplacement);
            ++i;  // go on with the next byte, which may start a character
            continue;
        }
        text.push_back(static_cast<char16_t>(*ch));
        i += length;
    }
    return text;
}

}  // namespace

std::optional<Text> decode(std::string_view bytes) {
    return decodeBytes(bytes, false);
}

Text decodeLenient(std::string_view bytes) {
    return decodeBytes(bytes, true).value_or(Text());
}

std::optional<std::string> encode(TextView text) {
    if (text.empty()) {
        return std::string();
    }
    const std::wstring wide(text.begin(), text.end());
    const int length = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes.data(),
                            size, nullptr, &usedDefault) != size ||
        usedDefault) {
        return std::nullopt;
    }
    // Only an exact character counts: the bytes must read back as the text.
    if (decode(bytes) != Text(text)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace velmo::ansi

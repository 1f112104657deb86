// Character codes in the ANSI code page, on top of either edition's CP932
// codec: the same rules whatever converter lies beneath.

#include "text/AnsiCodec.h"

namespace velmo::ansi {

int charCode(char16_t ch) {
    const auto bytes = encode(TextView(&ch, 1));
    if (!bytes || bytes->empty() || bytes->size() > 2) {
        return -1;
    }
    const auto b0 = static_cast<unsigned char>((*bytes)[0]);
    if (bytes->size() == 1) {
        return b0;
    }
    return b0 * 256 + static_cast<unsigned char>((*bytes)[1]);
}

Text charFromCode(int code) {
    std::string bytes;
    if (code >= 0 && code <= 0xFF) {
        bytes.push_back(static_cast<char>(code));
    } else if (code > 0xFF && code <= 0xFFFF) {
        bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
    } else {
        return {};
    }
    return decode(bytes).value_or(Text());
}

}  // namespace velmo::ansi

#include "text/AnsiCodec.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmo::ansi {
namespace {

// The platform's converter, opened per call: conversions are rare (a save, a
// load) and this keeps the codec free of shared state.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as the handle (iconv_t)-1; the handle's
    // bits are compared instead of making a pointer out of -1.
    bool ok() const { return reinterpret_cast<std::intptr_t>(cd_) != -1; }

    // Converts all of `in`; `skipInvalid` replaces each bad input byte with
    // `replacement` (already in the output encoding) instead of failing.
    std::optional<std::string> run(std::string_view in, bool skipInvalid,
                                   std::string_view replacement) {
        if (!ok()) {
            return std::nullopt;
        }
        std::string out;
        std::vector<char> buffer(in.size() * 4 + 16);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
            if (rc == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) {
                    continue;
                }
                if (!skipInvalid) {
                    return std::nullopt;
                }
                out.append(replacement);
                ++inPtr;  // EILSEQ or a sequence cut off at the end
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

  private:
    iconv_t cd_;
};

std::optional<Text> fromUtf16Bytes(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    Text text(bytes->size() / 2, u'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * 2);
    return text;
}

std::string_view asBytes(TextView text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

// iconv's name for UTF-16 in this machine's byte order, with no byte-order mark.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

}  // namespace

std::optional<Text> decode(std::string_view bytes) {
    Converter converter(kUtf16, "CP932");
    return fromUtf16Bytes(converter.run(bytes, false, {}));
}

Text decodeLenient(std::string_view bytes) {
    static constexpr char16_t kReplacement = u'\uFFFD';
    Converter converter(kUtf16, "CP932");
    return fromUtf16Bytes(converter.run(bytes, true, asBytes(TextView(&kReplacement, 1))))
        .value_or(Text());
}

std::optional<std::string> encode(TextView text) {
    Converter converter("CP932", kUtf16);
    return converter.run(asBytes(text), false, {});
}

}  // namespace velmo::ansi

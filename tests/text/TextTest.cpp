/*
 * Checks the conversion between UTF-16 text and UTF-8 bytes, and how malformed bytes are detected
 * and replaced.
 */
#include <gtest/gtest.h>

#include "text/Text.h"

namespace velmo {
namespace {

TEST(Utf8, RoundTripsKanaKanjiAndAstralCharacters) {
    const Text samples[] = {u"",        u"うさぎ",     u"ＣＤ－ＲＯＭ",
                            u"TNT爆薬", u"\U0001F600", u"a\u3000b"};
    for (const Text& text : samples) {
        EXPECT_EQ(fromUtf8(toUtf8(text)), text);
        EXPECT_TRUE(isValidUtf8(toUtf8(text)));
    }
    // Fixed bytes, because a round trip alone would also pass if both directions made the same
    // mistake.
    EXPECT_EQ(toUtf8(u"うさぎ"), "\xE3\x81\x86\xE3\x81\x95\xE3\x81\x8E");
}

TEST(Utf8, RecognisesMalformedInput) {
    const char* bad[] = {
        "\x82\xA0",          // Shift-JIS "あ"
        "\xC0\xAF",          // overlong "/"
        "\xED\xA0\x80",      // a surrogate
        "\xE3\x81",          // cut off
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
    };
    for (const char* bytes : bad) {
        EXPECT_FALSE(isValidUtf8(bytes)) << bytes;
    }
    EXPECT_TRUE(isValidUtf8("\xEF\xBF\xBD"));  // a real U+FFFD
    // One bad byte becomes U+FFFD and decoding goes on. The literal is split so that \x82 does not
    // swallow the "b".
    EXPECT_EQ(fromUtf8("a\x82"
                       "b"),
              u"a\uFFFDb");
}

}  // namespace
}  // namespace velmo

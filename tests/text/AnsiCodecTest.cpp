#include <gtest/gtest.h>

#include "text/AnsiCodec.h"

namespace velmo::ansi {
namespace {

struct Case {
    const char16_t* text;
    const char* bytes;
};

// The Windows mapping: these differ from JIS Shift_JIS.
const Case kCases[] = {
    {u"ＣＤ－ＲＯＭ", "\x82\x62\x82\x63\x81\x7C\x82\x71\x82\x6E\x82\x6C"},
    {u"～", "\x81\x60"},
    {u"￥", "\x81\x8F"},
    {u"\\~", "\\~"},
    {u"レベル＝ Normal", "\x83\x8C\x83\x78\x83\x8B\x81\x81 Normal"},
    {u"\u3000", "\x81\x40"},
    {u"", ""},
};

TEST(AnsiCodec, RoundTripsWithTheWindowsMapping) {
    for (const Case& c : kCases) {
        const auto encoded = encode(c.text);
        ASSERT_TRUE(encoded.has_value()) << toUtf8(c.text);
        EXPECT_EQ(*encoded, std::string(c.bytes)) << toUtf8(c.text);
        EXPECT_EQ(decode(c.bytes), Text(c.text)) << toUtf8(c.text);
    }
}

TEST(AnsiCodec, RefusesWhatTheCodePageCannotHold) {
    EXPECT_FALSE(encode(u"\U0001F600").has_value());  // an emoji
    EXPECT_FALSE(encode(u"\uAC00").has_value());      // Hangul is not in the code page
}

TEST(AnsiCodec, StrictDecodeFailsOnBadBytesAndLenientDecodeGoesOn) {
    EXPECT_FALSE(decode("\x82").has_value());  // lead byte cut off
    EXPECT_FALSE(decode("a\xFF"
                        "b")
                     .has_value());  // not a CP932 byte
    EXPECT_EQ(decodeLenient("a\xFF"
                            "b"),
              u"a\uFFFDb");
    EXPECT_EQ(decodeLenient("\x82\xA0\x82"), u"あ\uFFFD");
}

TEST(AnsiCodec, CharacterCodesOfThePasswordAlphabet) {
    EXPECT_EQ(charCode(u'0'), 48);
    EXPECT_EQ(charCode(u'E'), 69);
    EXPECT_EQ(charCode(u'+'), 43);
    EXPECT_EQ(charCode(u'あ'), 0x82A0);
    EXPECT_EQ(charCode(u'\uAC00'), -1);
    EXPECT_EQ(charFromCode(65), u"A");
    EXPECT_EQ(charFromCode(0x82A0), u"あ");
    EXPECT_EQ(charFromCode(0x82), u"");  // a lone lead byte is no character
    EXPECT_EQ(charFromCode(-5), u"");
}

}  // namespace
}  // namespace velmo::ansi

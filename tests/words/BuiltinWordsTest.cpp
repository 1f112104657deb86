#include "words/BuiltinWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace velmo::words {
namespace {

// Word number n of the table (1-based), as an owning string so that a failure
// prints the text.
std::u16string word(int n) {
    return std::u16string(builtinWords()[static_cast<std::size_t>(n - 1)]);
}

std::string hex(char16_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

bool contains(std::u16string_view text) {
    const auto all = builtinWords();
    return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(BuiltinWordsTest, HoldsTheWholeTableInOrder) {
    ASSERT_EQ(builtinWords().size(), static_cast<std::size_t>(kBuiltinWordCount));
    EXPECT_EQ(kBuiltinWordCount, 314);
    EXPECT_EQ(word(1), u"うさぎ");
    EXPECT_EQ(word(2), u"こくまろ");
    EXPECT_EQ(word(313), u"なでしこ");
    EXPECT_EQ(word(314), u"高層ビル");
}

TEST(BuiltinWordsTest, WordsAreDistinctNonEmptyAndWithoutBlanks) {
    std::set<std::u16string_view> seen;
    for (int n = 1; n <= kBuiltinWordCount; ++n) {
        const std::u16string w = word(n);
        SCOPED_TRACE("word " + std::to_string(n));
        EXPECT_FALSE(w.empty());
        EXPECT_EQ(w.find(u' '), std::u16string::npos);
        EXPECT_EQ(w.find(u'\u3000'), std::u16string::npos);
        EXPECT_TRUE(seen.insert(builtinWords()[static_cast<std::size_t>(n - 1)]).second)
            << "duplicate";
    }
}

struct SpotCheck {
    int number;  // word number, 1-based
    std::u16string_view expected;
};

// Words spread over the table, written as code points so that a look-alike
// character in the table cannot also hide here.
constexpr SpotCheck kSpotChecks[] = {
    {4, u"\u30E6\u30CB\u30D0\uFF27"},                      // ユニバＧ
    {6, u"\u3077\u30FC\u3055\u3093"},                      // ぷーさん
    {14, u"\u306D\u3053\u3062\u308B"},                     // ねこぢる
    {18, u"\u30D1\u30BF\u30EA\u30ED\uFF01"},               // パタリロ！
    {20, u"\uFF2D\uFF24\u30B3\u30F3\u30DD"},               // ＭＤコンポ
    {23, u"\u300C\u3084\u3081\u308D\u3046\uFF01\u300D"},   // 「やめろう！」
    {24, u"\u300C\u304A\u306F\u3088\u3046\u3002\u300D"},   // 「おはよう。」
    {28, u"\u30A2\u30E0\u30ED\u30FB\u30EC\u30A4"},         // アムロ・レイ
    {40, u"\u4EBA\u9020\u4EBA\u9593\uFF11\uFF18\u53F7"},   // 人造人間１８号
    {54, u"\uFF30\uFF33\uFF12\u5BFE\u5FDC"},               // ＰＳ２対応
    {75, u"\uFF24\uFF24\uFF34"},                           // ＤＤＴ
    {86, u"\u25CB\u00D7\u30AF\u30A4\u30BA"},               // ○×クイズ
    {100, u"\u30AB\u30AA\u30B9"},                          // カオス
    {125, u"ICBM"},                                        // ASCII capitals
    {163, u"\uFF23\uFF24\uFF0D\uFF32\uFF2F\uFF2D"},        // ＣＤ－ＲＯＭ
    {200, u"\u5DE5\u4E8B\u73FE\u5834"},                    // 工事現場
    {220, u"\u30E2\u30FC\u30CB\u30F3\u30B0\u5A18\u3002"},  // モーニング娘。
    {227, u"\uFF32\uFF06\uFF22"},                          // Ｒ＆Ｂ
    {248, u"\u30EA\u30F4\u30A1\u30A4\u30A2\u30B5\u30F3"},  // リヴァイアサン
    {259, u"TNT\u7206\u85AC"},                             // TNT爆薬
    {306, u"\uFF32\uFF21\uFF2D"},                          // ＲＡＭ
    {314, u"\u9AD8\u5C64\u30D3\u30EB"},                    // 高層ビル
};

TEST(BuiltinWordsTest, SpotChecksMatchCodePointForCodePoint) {
    for (const SpotCheck& c : kSpotChecks) {
        SCOPED_TRACE("word " + std::to_string(c.number));
        EXPECT_EQ(word(c.number), std::u16string(c.expected));
    }
}

TEST(BuiltinWordsTest, CornerBracketsEncloseExactlyWords23And24) {
    for (int n = 1; n <= kBuiltinWordCount; ++n) {
        const std::u16string w = word(n);
        SCOPED_TRACE("word " + std::to_string(n));
        const bool hasBracket = w.find_first_of(u"\u300C\u300D") != std::u16string::npos;
        if (n == 23 || n == 24) {
            EXPECT_EQ(w.front(), u'\u300C');
            EXPECT_EQ(w.back(), u'\u300D');
            EXPECT_EQ(w.find_first_of(u"\u300C\u300D", 1), w.size() - 1);
        } else {
            EXPECT_FALSE(hasBracket);
        }
    }
}

TEST(BuiltinWordsTest, AsciiAndFullWidthFormsAreNotInterchangeable) {
    EXPECT_TRUE(contains(u"ICBM"));
    EXPECT_FALSE(contains(u"\uFF29\uFF23\uFF22\uFF2D"));  // ＩＣＢＭ
    EXPECT_TRUE(contains(u"\uFF32\uFF21\uFF2D"));         // ＲＡＭ
    EXPECT_FALSE(contains(u"RAM"));
    EXPECT_FALSE(contains(u"\uFF34\uFF2E\uFF34\u7206\u85AC"));  // ＴＮＴ爆薬
    EXPECT_FALSE(contains(u"CD-ROM"));
    EXPECT_FALSE(contains(u"\uFF23\uFF24\u2212\uFF32\uFF2F\uFF2D"));  // minus sign dash
}

// Characters that look like ones the table uses but are different code
// points: minus sign, hyphens and dashes, wave dash, half-width long vowel.
TEST(BuiltinWordsTest, NoLookAlikeCharacters) {
    constexpr char16_t kLookAlikes[] = {u'\u2212', u'\u301C', u'\uFF70', u'\u2015',
                                        u'\u2010', u'\u2013', u'\u2014', u'-'};
    for (int n = 1; n <= kBuiltinWordCount; ++n) {
        const std::u16string w = word(n);
        for (char16_t bad : kLookAlikes) {
            EXPECT_EQ(w.find(bad), std::u16string::npos) << "word " << n << " holds " << hex(bad);
        }
    }
}

bool isHiragana(char16_t c) {
    return c >= u'\u3041' && c <= u'\u3096';
}
bool isKatakana(char16_t c) {
    return (c >= u'\u30A1' && c <= u'\u30FA') || c == u'\u30FC';
}
bool isIdeograph(char16_t c) {
    return c >= u'\u4E00' && c <= u'\u9FFF';
}
bool isFullWidthAlnum(char16_t c) {
    return (c >= u'\uFF10' && c <= u'\uFF19') || (c >= u'\uFF21' && c <= u'\uFF3A');
}
bool isListedPunctuation(char16_t c) {
    return std::u16string_view(u"\uFF01\uFF06\uFF0D\u300C\u300D\u3002\u30FB\u25CB\u00D7").find(c) !=
           std::u16string_view::npos;
}
bool isAsciiCapital(char16_t c) {
    return c >= u'A' && c <= u'Z';
}

// Every character comes from the repertoire the table is written in; ASCII
// capitals occur only in the two words that are meant to hold them. This
// catches half-width katakana, wrong dashes and stray ASCII.
TEST(BuiltinWordsTest, EveryCharacterIsFromTheExpectedRepertoire) {
    for (int n = 1; n <= kBuiltinWordCount; ++n) {
        const std::u16string w = word(n);
        const bool asciiAllowed = (n == 125 || n == 259);
        for (char16_t c : w) {
            const bool ok = isHiragana(c) || isKatakana(c) || isIdeograph(c) ||
                            isFullWidthAlnum(c) || isListedPunctuation(c) ||
                            (asciiAllowed && isAsciiCapital(c));
            EXPECT_TRUE(ok) << "word " << n << " holds " << hex(c);
        }
    }
}

// Entry k of the table, by code point. Entry 6 is the right curly bracket and
// entry 10 the full-width tilde, not the wave dash U+301C.
constexpr char16_t kSymbolCodePoints[] = {
    u'\uFF01', u'\uFF03', u'\uFF04', u'\uFF05', u'\uFF06', u'\uFF5D', u'\uFF08', u'\uFF09',
    u'\uFF1D', u'\uFF5E', u'\uFFE5', u'\u300C', u'\u300D', u'\uFF3F', u'\uFF1F', u'\uFF1E',
    u'\uFF1C', u'\uFF1A', u'\uFF1B', u'\uFF20', u'\uFF0B', u'\uFF0A',
};

TEST(SymbolsTest, EveryEntryIsTheListedCodePoint) {
    ASSERT_EQ(symbols().size(), static_cast<std::size_t>(kSymbolCount));
    EXPECT_EQ(kSymbolCount, 22);
    for (int k = 1; k <= kSymbolCount; ++k) {
        const std::u16string_view s = symbols()[static_cast<std::size_t>(k - 1)];
        const char16_t expected = kSymbolCodePoints[k - 1];
        ASSERT_EQ(s.size(), 1u) << "symbol " << k;
        EXPECT_EQ(s[0], expected) << "symbol " << k << " is " << hex(s[0]) << ", expected "
                                  << hex(expected);
    }
}

TEST(SymbolsTest, EndsAndLookAlikes) {
    EXPECT_EQ(std::u16string(symbols().front()), u"！");
    EXPECT_EQ(std::u16string(symbols()[5]), u"\uFF5D");  // not the left bracket U+FF5B
    EXPECT_EQ(std::u16string(symbols()[9]), u"\uFF5E");  // not the wave dash U+301C
    EXPECT_EQ(std::u16string(symbols().back()), u"\uFF0A");
}

TEST(SymbolsTest, AllDistinct) {
    const std::set<std::u16string_view> distinct(symbols().begin(), symbols().end());
    EXPECT_EQ(distinct.size(), symbols().size());
}

}  // namespace
}  // namespace velmo::words

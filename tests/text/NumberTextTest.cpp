/*
 * Pins the text form of doubles, singles and integers, and which texts are read back as numbers.
 * The doubles run through a table, one test per row; the other tests hold their cases themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "text/NumberText.h"

namespace velmo::numbers {
namespace {

struct DoubleCase {
    double value;
    const char16_t* text;
};

class DoubleText : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleText, FollowsTheFifteenDigitRule) {
    EXPECT_EQ(doubleText(GetParam().value), Text(GetParam().text));
}

// 5624^4 is 1000417426149376, sixteen digits, so it is rounded to end in 14938 and takes an
// exponent. Small values switch too: 0.001 stays plain, 0.000001 does not.
INSTANTIATE_TEST_SUITE_P(
    Values, DoubleText,
    ::testing::Values(DoubleCase{0, u"0"}, DoubleCase{1, u"1"}, DoubleCase{30, u"30"},
                      DoubleCase{std::pow(25.0, 4.0), u"390625"},
                      DoubleCase{999999999999999.0, u"999999999999999"},  // largest plain
                      DoubleCase{1e15, u"1E+15"}, DoubleCase{std::pow(10000.0, 4.0), u"1E+16"},
                      DoubleCase{std::pow(5624.0, 4.0), u"1.00041742614938E+15"},
                      DoubleCase{std::pow(32767.0, 4.0), u"1.15278077356081E+18"},
                      DoubleCase{1.5, u"1.5"}, DoubleCase{-2.25, u"-2.25"},
                      DoubleCase{0.001, u"0.001"}, DoubleCase{0.000001, u"1E-06"},
                      DoubleCase{1234567.891, u"1234567.891"}));

// The table's tests run under the name Values/DoubleText, so this plain test can share the suite
// name.
TEST(DoubleText, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(doubleText(std::pow(5624.0, 4.0), u','), u"1,00041742614938E+15");
    EXPECT_EQ(doubleText(1e16, u','), u"1E+16");
}

// A float holds 12345678 exactly, so the eighth digit is lost in the formatting, not in the value.
TEST(SingleText, KeepsSevenDigits) {
    EXPECT_EQ(singleText(3000.0F), u"3000");
    EXPECT_EQ(singleText(-1500.0F), u"-1500");
    EXPECT_EQ(singleText(12345678.0F), u"1.234568E+07");
}

TEST(IntegerText, HasNoLeadingBlank) {
    EXPECT_EQ(integerText(30), u"30");
    EXPECT_EQ(integerText(0), u"0");
    EXPECT_EQ(integerText(-1), u"-1");
    EXPECT_EQ(integerText(32767), u"32767");
}

// Comma and point both separate decimals, and blanks around a number are skipped. Hexadecimal,
// "inf" and "nan" are refused, though strtod would take them.
TEST(ParseNumber, ReadsNumbersAndRefusesEverythingElse) {
    struct Case {
        const char16_t* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {u"0", 0.0},
        {u"3000", 3000.0},
        {u"-1500", -1500.0},
        {u" 42 ", 42.0},
        {u"1.5", 1.5},
        {u"1,5", 1.5},
        {u"1E+16", 1e16},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u"abc", std::nullopt},
        {u"12px", std::nullopt},
        {u"0x10", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
        {u"１２", std::nullopt},  // full-width digits are not a number here
    };
    // Compares optionals, so a refused text that came back as 0 would fail.
    for (const Case& c : cases) {
        EXPECT_EQ(parseNumber(c.text), c.value) << toUtf8(c.text);
    }
}

}  // namespace
}  // namespace velmo::numbers

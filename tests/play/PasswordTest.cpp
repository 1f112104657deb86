/*
 * Checks the password shown for a clear time: the seconds are raised to the fourth power, written
 * as number text, and scrambled character by character. The table runs both steps in sequence for
 * each time, and two further tests feed the scramble directly.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/Password.h"

namespace velmo::play {
namespace {

struct PasswordCase {
    std::int16_t byou;
    char16_t separator;
    Text number;
    Text password;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of PasswordCase. The
// separator is printed as a hexadecimal code.
void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << "byou " << c.byou << ", separator U+" << std::hex << static_cast<int>(c.separator);
}

class PasswordTest : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordTest, NumberTextAndScramble) {
    const PasswordCase& c = GetParam();
    const Text number = passwordNumberText(c.byou, c.separator);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(angou(number), c.password);
}

// 5623 is the last time whose power fits in 15 digits; from 5624 on the text has an exponent.
// 10000 gives 1E+16, which has no separator, so both separators yield the same password.
INSTANTIATE_TEST_SUITE_P(
    Times, PasswordTest,
    ::testing::Values(PasswordCase{0, u'.', u"0", u"A"}, PasswordCase{1, u'.', u"1", u"B"},
                      PasswordCase{3, u'.', u"81", u"IB"}, PasswordCase{9, u'.', u"6561", u"GFGB"},
                      PasswordCase{25, u'.', u"390625", u"DJAGCF"},
                      PasswordCase{5623, u'.', u"999706081460641", u"JJJHAGAIBEGAGEB"},
                      PasswordCase{5624, u'.', u"1.00041742614938E+15", u"B?AAAEBHECGBEJDIV<BF"},
                      PasswordCase{5624, u',', u"1,00041742614938E+15", u"B=AAAEBHECGBEJDIV<BF"},
                      PasswordCase{10000, u'.', u"1E+16", u"BV<BG"},
                      PasswordCase{10000, u',', u"1E+16", u"BV<BG"},
                      PasswordCase{32767, u'.', u"1.15278077356081E+18", u"B?BFCHIAHHDFGAIBV<BI"},
                      // A separator outside ASCII is written as '.'.
                      PasswordCase{5624, u'\u066B', u"1.00041742614938E+15",
                                   u"B?AAAEBHECGBEJDIV<BF"}));

// Each character code moves up by 17, which turns 0 into A and the point into a question mark.
TEST(AngouTest, EveryNumberCharacterStaysPrintableAscii) {
    const Text all = u"0123456789.,E+";
    const Text scrambled = angou(all);
    EXPECT_EQ(scrambled, u"ABCDEFGHIJ?=V<");
}

TEST(AngouTest, KeepsTheLengthAndLeavesTheInputAlone) {
    const Text input = u"12345";
    // A separate snapshot is the point: it shows the input is unchanged.
    const Text copy = input;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(angou(input).size(), input.size());
    EXPECT_EQ(input, copy);
    EXPECT_EQ(angou(u""), u"");
}

}  // namespace
}  // namespace velmo::play

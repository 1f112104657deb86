/*
 * Runs drawnColour over a table of colours and checks that plain RGB values pass through, the two
 * system text colours become fixed black, and the border and button face are left to the desktop.
 */
#include <gtest/gtest.h>

#include "form/ColourPolicy.h"
#include "support/NamedCases.h"

namespace velmo::form {
namespace {

using test::PrintTo;

struct ColourCase {
    const char* label;
    Colour colour;
    // Holds either a fixed Colour or a DesktopColour, so a case also checks which of the two kinds
    // comes back.
    DrawnColour expected;
};

class Drawn : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Drawn, AsTheGameNeedsIt) {
    EXPECT_EQ(drawnColour(GetParam().colour), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drawn,
    ::testing::Values(
        ColourCase{"an RGB value as it is", Colour::rgb(255, 128, 0), Colour::rgb(255, 128, 0)},
        ColourCase{"white as it is", kWhite, kWhite},
        ColourCase{"window text always black", Colour::system(SystemColour::WindowText), kBlack},
        ColourCase{"menu text always black", Colour::system(SystemColour::MenuText), kBlack},
        ColourCase{"the active border from the desktop", Colour::system(SystemColour::ActiveBorder),
                   DesktopColour::WindowFrame},
        ColourCase{"the button face from the desktop", Colour::system(SystemColour::ButtonFace),
                   DesktopColour::ButtonFace}),
    test::kByLabel);

}  // namespace
}  // namespace velmo::form

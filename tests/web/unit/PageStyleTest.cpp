/*
 * Pins how the form's lengths, colours and font names turn into CSS values for the page. Lengths
 * are compared as doubles so that a rounded result fails, colours as whole strings, and font
 * families by the name they start with and the fallbacks they contain.
 */
#include "web/PageStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::web {
namespace {

TEST(PageStyle, DesignUnitsBecomeCssPixelsAtNinetySixDotsPerInch) {
    // Fifteen design units make one CSS pixel: 10980 / 15 = 732.
    EXPECT_DOUBLE_EQ(toCssPixels(10980), 732.0);  // the client area
    EXPECT_DOUBLE_EQ(toCssPixels(9300), 620.0);
    EXPECT_DOUBLE_EQ(toCssPixels(-400), -400.0 / 15);
    EXPECT_DOUBLE_EQ(toCssPixels(8047), 8047.0 / 15);  // no rounding to pixels
    // A point is 96/72 of a CSS pixel, so 36 points give 36 * 4 / 3 = 48.
    EXPECT_DOUBLE_EQ(pointsToCssPixels(36), 48.0);
    EXPECT_DOUBLE_EQ(pointsToCssPixels(14.25F), 19.0);
    EXPECT_DOUBLE_EQ(pointsToCssPixels(95.25F), 127.0);
}

TEST(PageStyle, ColoursAreExactAndThePlayScreensSystemColoursBlack) {
    const struct {
        form::Colour colour;
        const char* css;
    } cases[] = {
        {form::Colour::rgb(255, 128, 0), "#ff8000"},
        {form::Colour::rgb(0, 0, 0), "#000000"},
        {form::Colour::rgb(1, 2, 3), "#010203"},
        {form::Colour::rgb(255, 255, 255), "#ffffff"},
        {form::Colour::system(form::SystemColour::WindowText), "#000000"},
        {form::Colour::system(form::SystemColour::MenuText), "#000000"},
        {form::Colour::system(form::SystemColour::ActiveBorder), "var(--velmo-window-frame)"},
        {form::Colour::system(form::SystemColour::ButtonFace), "var(--velmo-button-face)"},
    };
    for (const auto& c : cases) {
        // The two text colours must come out as fixed black, the other system colours as custom
        // properties resolved by the page's style.
        EXPECT_EQ(cssColour(c.colour), c.css);
    }
}

TEST(PageStyle, EveryDesignFontHasItsOwnNameFirstAndAJapaneseFallback) {
    const struct {
        const char16_t* design;
        const char* windowsName;
        const char* linuxFallback;
    } cases[] = {
        {u"ＭＳ Ｐゴシック", "\"MS PGothic\"", "\"Noto Sans CJK JP\""},
        {u"ＭＳ ゴシック", "\"MS Gothic\"", "\"Noto Sans Mono CJK JP\""},
        {u"HG丸ｺﾞｼｯｸM-PRO", "\"HGMaruGothicMPRO\"", "\"Noto Sans CJK JP\""},
        {u"HG創英角ﾎﾟｯﾌﾟ体", "\"HGSoeiKakupoptai\"", "\"Noto Sans CJK JP\""},
    };
    for (const auto& c : cases) {
        const std::string family = cssFontFamily(c.design);
        SCOPED_TRACE(family);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the comma proves that another name follows.
        EXPECT_EQ(family.rfind("\"" + toUtf8(c.design) + "\", ", 0), 0U);
        EXPECT_NE(family.find(c.windowsName), std::string::npos);
        EXPECT_NE(family.find(c.linuxFallback), std::string::npos);
    }
}

}  // namespace
}  // namespace velmo::web

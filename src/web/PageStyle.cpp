/*
 * Translates the design's measures, colours and font names into CSS values. Sizes become
 * fractional pixels, colours become either a hex value or a page variable, and a font family
 * becomes a list of fallbacks in order of preference.
 */
#include "web/PageStyle.h"

#include <array>
#include <cstdio>
#include <variant>

#include "form/ColourPolicy.h"

namespace velmo::web {
namespace {

// CSS counts 96 pixels and 72 points to the inch, so 9 points are 12 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Faces with a real bold come first, so that bold always renders bold.
const std::string kProportionalGothic =
    "\"Hiragino Kaku Gothic ProN\", \"Hiragino Sans\", \"Yu Gothic UI\", \"Yu Gothic\", Meiryo, "
    "\"Noto Sans CJK JP\", \"Noto Sans JP\", \"IPAPGothic\", \"VL PGothic\", \"TakaoPGothic\", "
    "sans-serif";
const std::string kFixedGothic =
    "\"Osaka-Mono\", \"IPAGothic\", \"Noto Sans Mono CJK JP\", \"VL Gothic\", \"TakaoGothic\", "
    "monospace";
const std::string kRoundedGothic =
    "\"Hiragino Maru Gothic ProN\", \"MotoyaLMaru\", \"M+ 1c\", \"Noto Sans CJK JP\", "
    "\"IPAPGothic\", sans-serif";
const std::string kHeavyDisplay =
    "\"Hiragino Sans\", \"Yu Gothic\", Meiryo, \"Noto Sans CJK JP\", \"Noto Sans JP\", "
    "\"IPAPGothic\", sans-serif";

// "name", quoted for CSS; the design's families hold no quotes or backslashes.
std::string quoted(const Text& family) {
    return "\"" + toUtf8(family) + "\"";
}

}  // namespace

double toCssPixels(float twips) {
    // The division is done in double, so parts of a pixel are kept and any rounding is left to the
    // caller.
    return static_cast<double>(twips) / kTwipsPerPixel;
}

double pointsToCssPixels(float points) {
    return static_cast<double>(points) * kPixelsPerPoint;
}

std::string cssColour(form::Colour colour) {
    const form::DrawnColour drawn = form::drawnColour(colour);
    if (const auto* desktop = std::get_if<form::DesktopColour>(&drawn)) {
        // Every desktop colour other than WindowFrame is drawn as the button face, so a further
        // one would need its own case here.
        return *desktop == form::DesktopColour::WindowFrame ? "var(--velmo-window-frame)"
                                                            : "var(--velmo-button-face)";
    }
    const form::Colour rgb = std::get<form::Colour>(drawn);
    // Room for "#", six hex digits and the NUL; red 255, green 128, blue 0 gives "#ff8000".
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", rgb.red(), rgb.green(), rgb.blue());
    return text.data();
}

std::string cssFontFamily(const Text& designFamily) {
    // The browser takes the first family it has, so the design's own name leads, then its Latin
    // name where one is listed, then similar faces. Names are compared exactly, full-width and
    // half-width forms being different.
    const std::string own = quoted(designFamily) + ", ";
    if (designFamily == u"ＭＳ Ｐゴシック") {
        return own + "\"MS PGothic\", " + kProportionalGothic;
    }
    if (designFamily == u"ＭＳ ゴシック") {
        return own + "\"MS Gothic\", " + kFixedGothic;
    }
    if (designFamily == u"HG丸ｺﾞｼｯｸM-PRO") {
        return own + "\"HGMaruGothicMPRO\", " + kRoundedGothic;
    }
    if (designFamily == u"HG創英角ﾎﾟｯﾌﾟ体") {
        return own + "\"HGSoeiKakupoptai\", " + kHeavyDisplay;
    }
    // Any other family falls back to the proportional faces.
    return own + kProportionalGothic;
}

}  // namespace velmo::web

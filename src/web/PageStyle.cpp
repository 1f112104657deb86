#include "web/PageStyle.h"

#include <array>
#include <cstdio>

namespace velmo::web {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Ctrl+N stays with the browser (a new window); Normal takes Ctrl+B.
constexpr char kBrowserNewWindow = 'N';
constexpr char kNormalInTheBrowser = 'B';

const std::string kProportionalGothic =
    "\"Hiragino Kaku Gothic ProN\", \"Hiragino Sans\", \"Yu Gothic UI\", \"Yu Gothic\", Meiryo, "
    "\"IPAPGothic\", \"Noto Sans CJK JP\", \"Noto Sans JP\", \"VL PGothic\", \"TakaoPGothic\", "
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
    return static_cast<double>(twips) / kTwipsPerPixel;
}

double pointsToCssPixels(float points) {
    return static_cast<double>(points) * kPixelsPerPoint;
}

std::string cssColour(form::Colour colour) {
    if (colour.isSystem()) {
        switch (colour.systemColour()) {
        case form::SystemColour::WindowText:
            return "var(--velmo-window-text)";
        case form::SystemColour::MenuText:
            return "var(--velmo-menu-text)";
        case form::SystemColour::ActiveBorder:
            return "var(--velmo-active-border)";
        case form::SystemColour::ButtonFace:
            return "var(--velmo-button-face)";
        }
    }
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red(), colour.green(),
                  colour.blue());
    return text.data();
}

std::string cssFontFamily(const Text& designFamily) {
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
    return own + kProportionalGothic;
}

char browserShortcutLetter(const form::MenuItem& item) {
    const char letter = item.shortcutLetter();
    return letter == kBrowserNewWindow ? kNormalInTheBrowser : letter;
}

std::string shortcutLabel(const form::MenuItem& item) {
    const char letter = browserShortcutLetter(item);
    return letter == 0 ? std::string() : std::string("Ctrl+") + letter;
}

}  // namespace velmo::web

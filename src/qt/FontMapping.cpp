#include "qt/FontMapping.h"

#include <QFontDatabase>

#include "qt/QtText.h"

namespace velmo::qt {
namespace {

// Proportional Gothic: IPA's P-Gothic has metrics close to the design face.
const QStringList kProportionalGothic = {"IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP",
                                         "VL PGothic", "TakaoPGothic"};
// Fixed-width Gothic.
const QStringList kFixedGothic = {"IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "VL Gothic",
                                  "TakaoGothic"};
// Rounded Gothic.
const QStringList kRoundedGothic = {"MotoyaLMaru", "M+ 1c", "Noto Sans CJK JP", "IPAPGothic"};
// A heavy display face for the pop-style title, drawn at Black weight.
const QStringList kHeavyDisplay = {"Noto Sans CJK JP", "Noto Sans JP", "IPAPGothic"};

constexpr char16_t kPopFamily[] = u"HG創英角ﾎﾟｯﾌﾟ体";

// Qt draws glyphs of 64 pixels and more as outlines, and outlines are never
// emboldened: a face without a bold style of its own then shows bold text
// as regular. Such text needs a face that has a real bold.
constexpr double kOutlineGlyphPixels = 64.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

bool hasRealBold(const QString& family) {
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::weight(family, style) >= QFont::Bold) {
            return true;
        }
    }
    return false;
}

// Moves the first installed family with a real bold ahead of an installed
// family without one.
QStringList preferRealBold(QStringList families) {
    const QStringList installed = QFontDatabase::families();
    for (qsizetype i = 0; i < families.size(); ++i) {
        if (!installed.contains(families[i])) {
            continue;
        }
        if (hasRealBold(families[i])) {
            return families;
        }
        for (qsizetype j = i + 1; j < families.size(); ++j) {
            if (installed.contains(families[j]) && hasRealBold(families[j])) {
                families.move(j, i);
                return families;
            }
        }
        return families;
    }
    return families;
}

}  // namespace

QStringList substituteFamilies(TextView designFamily) {
    if (designFamily == u"ＭＳ Ｐゴシック" || designFamily == u"MS PGothic") {
        return kProportionalGothic;
    }
    if (designFamily == u"ＭＳ ゴシック" || designFamily == u"MS Gothic") {
        return kFixedGothic;
    }
    if (designFamily == u"HG丸ｺﾞｼｯｸM-PRO") {
        return kRoundedGothic;
    }
    if (designFamily == kPopFamily) {
        return kHeavyDisplay;
    }
    QStringList families;
    if (!designFamily.empty()) {
        families << toQString(designFamily);
    }
    families << kProportionalGothic;
    return families;
}

QFont designFont(const form::Look& look) {
    QFont font;
    QStringList families = substituteFamilies(look.fontFamily);
    const bool heavy = look.bold || look.fontFamily == kPopFamily;
    if (heavy && look.pointSize * kPixelsPerPoint >= kOutlineGlyphPixels) {
        families = preferRealBold(std::move(families));
    }
    font.setFamilies(families);
    font.setPointSizeF(look.pointSize);
    if (look.fontFamily == kPopFamily) {
        font.setWeight(QFont::Black);
    } else {
        font.setWeight(look.bold ? QFont::Bold : QFont::Normal);
    }
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    return font;
}

}  // namespace velmo::qt

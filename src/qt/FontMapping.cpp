#include "qt/FontMapping.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

#include "form/LabelLayout.h"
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

// Puts the first installed family with a real bold at the head of the list
// when the first installed one has none. At the head, not in that family's
// place: under a Japanese locale Qt lists some faces by their Japanese names
// only ("IPA Pゴシック"), so an earlier English name of the same face
// ("IPAPGothic") looks absent here and would still be matched first.
QStringList preferRealBold(QStringList families) {
    const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [&installed](const QString& family) {
        return installed.contains(family);
    };
    const auto first = std::find_if(families.begin(), families.end(), isInstalled);
    if (first == families.end() || hasRealBold(*first)) {
        return families;
    }
    const auto bold = std::find_if(first + 1, families.end(), [&](const QString& family) {
        return isInstalled(family) && hasRealBold(family);
    });
    if (bold != families.end()) {
        families.move(static_cast<qsizetype>(bold - families.begin()), 0);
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

QFont designFont(const form::Look& look, double devicePixelRatio) {
    if (devicePixelRatio <= 0) {
        devicePixelRatio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    }
    QFont font;
    QStringList families = substituteFamilies(look.fontFamily);
    const bool heavy = look.bold || look.fontFamily == kPopFamily;
    if (heavy && look.pointSize * kPixelsPerPoint * devicePixelRatio >= kOutlineGlyphPixels) {
        families = preferRealBold(std::move(families));
    }
    font.setFamilies(families);
    // A desktop's application font can carry a style name ("Regular" from
    // KDE Plasma and qt6ct); inherited, it would pick the regular face of a
    // family that has a real bold, whatever the weight says. An empty style
    // name, set, leaves the choice to the weight and slant.
    font.setStyleName(QString());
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

QFont menuBarFont(const QFont& base) {
    // The installed faces' languages are known without loading any of them.
    if (QFontDatabase::writingSystems(base.family()).contains(QFontDatabase::Japanese)) {
        return base;
    }
    QFont font = base;
    QStringList families = kProportionalGothic;
    families << base.families();
    if (!families.contains(base.family())) {
        families << base.family();
    }
    font.setFamilies(families);
    return font;
}

QFont singleFaceFont(const QFont& font, const QString& text) {
    if ((font.styleStrategy() & QFont::NoFontMerging) != 0) {
        return font;
    }
    QFont single = font;
    single.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    // The text laid out on one line, as Qt lays out each of its lines, with
    // the faces that each script of it takes: a character that the face of
    // its script lacks comes out as glyph 0.
    QString probe = text;
    for (QChar& c : probe) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator) {
            c = u' ';
        }
    }
    QTextLayout layout(probe, single);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.begin(), glyphs.end(), 0U) != glyphs.end()) {
            return font;
        }
    }
    return single;
}

int captionWidth(const QFont& font, const QString& caption) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(caption);
    const QRect ink = metrics.boundingRect(caption);
    return std::max(advance, ink.right() + 1);
}

QFont fittingFont(const form::Look& look, const QString& caption, int room,
                  double devicePixelRatio) {
    QFont font = singleFaceFont(designFont(look, devicePixelRatio), caption);
    const float points = form::fittingPointSize(look.pointSize, room, [&](float size) {
        font.setPointSizeF(size);
        return captionWidth(font, caption);
    });
    font.setPointSizeF(points);
    return font;
}

}  // namespace velmo::qt

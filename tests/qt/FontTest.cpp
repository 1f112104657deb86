#include <gtest/gtest.h>

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMap>
#include <QPainter>

#include "qt/FontMapping.h"

namespace velmo::test {
namespace {

// The names a family goes by: Qt lists some faces by their localised name
// under a Japanese locale ("IPA Pゴシック" for IPAPGothic).
QStringList namesOf(const QString& family) {
    static const QMap<QString, QString> kJapaneseNames = {
        {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")},
        {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")},
        {QStringLiteral("MotoyaLMaru"), QStringLiteral("モトヤLマルベリ3等幅")},
    };
    QStringList names{family};
    if (kJapaneseNames.contains(family)) {
        names << kJapaneseNames.value(family);
    }
    return names;
}

bool installed(const QString& family) {
    const QStringList listed = QFontDatabase::families();
    const QStringList names = namesOf(family);
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& name) { return listed.contains(name); });
}

form::Look fontLook(const char16_t* family, float pointSize, bool bold = false,
                    bool italic = false) {
    form::Look look;
    look.fontFamily = family;
    look.pointSize = pointSize;
    look.bold = bold;
    look.italic = italic;
    return look;
}

TEST(Fonts, DesignFamiliesResolveToTheInstalledSubstitutes) {
    struct Case {
        form::Look look;
        const char* family;
    };
    const Case cases[] = {
        {fontLook(u"ＭＳ Ｐゴシック", 36), "IPAPGothic"},
        {fontLook(u"ＭＳ Ｐゴシック", 14.25F, false, true), "IPAPGothic"},
        {fontLook(u"ＭＳ ゴシック", 18, true), "IPAGothic"},
        {fontLook(u"HG丸ｺﾞｼｯｸM-PRO", 15.75F, true, true), "MotoyaLMaru"},
        {fontLook(u"HG創英角ﾎﾟｯﾌﾟ体", 95.25F, true, true), "Noto Sans CJK JP"},
        // At 64 pixels and more bold needs a face with a bold of its own.
        {fontLook(u"ＭＳ Ｐゴシック", 48, true), "Noto Sans CJK JP"},
    };
    for (const Case& c : cases) {
        const QString family = QString::fromLatin1(c.family);
        if (!installed(family)) {
            GTEST_SKIP() << c.family << " is not installed (fonts-ipafont-gothic, "
                         << "fonts-motoya-l-maruberi, fonts-noto-cjk)";
        }
        const QFont font = qt::designFont(c.look);
        const QFontInfo info(font);
        EXPECT_TRUE(namesOf(family).contains(info.family()))
            << c.family << " drawn in " << info.family().toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.look.pointSize) << c.family;
        EXPECT_EQ(info.italic(), c.look.italic) << c.family;
        EXPECT_EQ(info.bold(), c.look.bold) << c.family;
    }
}

TEST(Fonts, ThePopTitleAsksForTheHeaviestWeight) {
    const QFont font = qt::designFont(fontLook(u"HG創英角ﾎﾟｯﾌﾟ体", 95.25F, true, true));
    EXPECT_EQ(font.weight(), QFont::Black);
}

TEST(Fonts, UnknownFamiliesAreTriedAsNamedFirst) {
    const QStringList families = qt::substituteFamilies(u"Some Face");
    ASSERT_GE(families.size(), 2);
    EXPECT_EQ(families.front(), QStringLiteral("Some Face"));
    EXPECT_EQ(families[1], QStringLiteral("IPAPGothic"));
}

// Lit pixels of a word drawn in the font.
int inkOf(const QFont& font) {
    QImage image(1400, 220, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(10, 160, QStringLiteral("NightMare"));
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return ink;
}

TEST(Fonts, BoldLooksBoldAtEverySizeTheGameUses) {
    if (!installed(QStringLiteral("IPAPGothic"))) {
        GTEST_SKIP() << "IPAPGothic is not installed (fonts-ipafont-gothic)";
    }
    for (float points : {14.25F, 36.0F, 48.0F, 95.25F}) {
        const int regular = inkOf(qt::designFont(fontLook(u"ＭＳ Ｐゴシック", points)));
        const int bold = inkOf(qt::designFont(fontLook(u"ＭＳ Ｐゴシック", points, true)));
        EXPECT_GT(bold, regular * 6 / 5) << points << " pt";
    }
}

// A caption drawn in a font, as a label draws it.
QImage drawn(const QFont& font, const QString& caption) {
    QImage image(1400, 220, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, caption);
    painter.end();
    return image;
}

bool singleFace(const QFont& font) {
    return (font.styleStrategy() & QFont::NoFontMerging) != 0;
}

// The game's captions are drawn from their faces alone, pixel for pixel as
// with the fallback faces behind them; a caption with a character that its
// face lacks keeps the fallbacks, which draw that character.
TEST(Fonts, ACaptionIsDrawnFromItsFaceAloneOnlyWhereTheFaceHasEveryGlyph) {
    if (!installed(QStringLiteral("IPAPGothic"))) {
        GTEST_SKIP() << "IPAPGothic is not installed (fonts-ipafont-gothic)";
    }
    struct Case {
        form::Look look;
        const char16_t* caption;
        bool single;
    };
    const Case cases[] = {
        {fontLook(u"ＭＳ Ｐゴシック", 36), u"うさぎ", true},
        {fontLook(u"ＭＳ Ｐゴシック", 36), u"メニュー\nヘルプ", true},
        {fontLook(u"ＭＳ Ｐゴシック", 14.25F, false, true), u"残り ：12", true},
        {fontLook(u"ＭＳ Ｐゴシック", 48, true), u"NightMare", true},
        {fontLook(u"HG創英角ﾎﾟｯﾌﾟ体", 95.25F, true, true), u"V e l m o", true},
        {fontLook(u"ＭＳ ゴシック", 18, true), u"\tpassword", true},
        // Hangul: not in IPA's Gothic.
        {fontLook(u"ＭＳ Ｐゴシック", 36), u"うさぎ한국", false},
        // A private-use character is in no face.
        {fontLook(u"ＭＳ Ｐゴシック", 48, true), u"Hell\uE000", false},
    };
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf16(c.caption);
        SCOPED_TRACE(caption.toStdString());
        const QFont design = qt::designFont(c.look);
        const QFont font = qt::singleFaceFont(design, caption);
        EXPECT_EQ(singleFace(font), c.single);
        EXPECT_TRUE(drawn(font, caption) == drawn(design, caption)) << "drawn otherwise";
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(design).family());
        EXPECT_EQ(font.families(), design.families());
        EXPECT_DOUBLE_EQ(font.pointSizeF(), design.pointSizeF());
    }
}

// Shows that the choice above matters: forced onto IPA's Gothic alone, a
// Hangul caption loses the glyphs that a fallback face draws.
TEST(Fonts, AFaceAloneDrawsNoGlyphItLacks) {
    if (!installed(QStringLiteral("IPAPGothic")) ||
        QFontDatabase::families(QFontDatabase::Korean).isEmpty()) {
        GTEST_SKIP() << "needs IPAPGothic and a face with Hangul (fonts-noto-cjk)";
    }
    const QFont design = qt::designFont(fontLook(u"ＭＳ Ｐゴシック", 36));
    QFont alone = design;
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QString caption = QStringLiteral("한국");
    EXPECT_FALSE(drawn(alone, caption) == drawn(design, caption)) << "drawn alike";
}

}  // namespace
}  // namespace velmo::test

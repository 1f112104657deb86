#include "menus/VersionWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "form/Colour.h"
#include "form/Label.h"

namespace velmo::menus {
namespace {

TEST(VersionTextTest, RevisionComesBeforeMinor) {
    EXPECT_EQ(versionText(), u"1. 04");
}

TEST(VersionWindowTest, WindowIsAFixedCentredBox) {
    VersionWindow box;
    EXPECT_EQ(box.name(), "version");
    EXPECT_EQ(box.caption(), u"Velmo\u3000\u30D0\u30FC\u30B8\u30E7\u30F3\u60C5\u5831");
    EXPECT_EQ(box.clientWidth(), 4245.0F);
    EXPECT_EQ(box.clientHeight(), 1980.0F);
    EXPECT_EQ(box.backColour(), form::Colour::system(form::SystemColour::ActiveBorder));
    EXPECT_FALSE(box.style().minimizeBox);
    EXPECT_FALSE(box.style().maximizeBox);
    EXPECT_FALSE(box.style().movable);
    EXPECT_TRUE(box.style().centredOnScreen);
    EXPECT_EQ(box.icon, "velmo.png");
    EXPECT_TRUE(box.menus().empty());
    EXPECT_FALSE(box.loaded());
}

constexpr form::Colour kBlue = form::Colour::rgb(0, 0, 255);
constexpr form::Colour kDefault = form::Colour::system(form::SystemColour::WindowText);
const Text kRounded = u"HG\u4E38\uFF7A\uFF9E\uFF7C\uFF6F\uFF78M-PRO";  // HG丸ｺﾞｼｯｸM-PRO
const Text kPGothic = u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";  // ＭＳ Ｐゴシック

struct LabelRow {
    std::string name;
    float left;
    float top;
    const Text& family;
    float pointSize;
    bool bold;
    bool underline;
    form::Colour fore;
};

const LabelRow kLabels[] = {
    {"Label1", 120, 120, kRounded, 14.25F, false, false, kDefault},
    {"verLabel", 1680, 120, kPGothic, 14.25F, false, false, kBlue},
    {"Label2", 120, 480, kRounded, 14.25F, false, false, kDefault},
    {"Label3", 1680, 480, kPGothic, 14.25F, true, false, kBlue},
    {"Label4", 120, 960, kRounded, 15.75F, true, false, kDefault},
    {"Label5", 120, 1440, kPGothic, 14.25F, false, true, kDefault},
};

TEST(VersionWindowTest, LabelsHaveTheirPositionsFontsAndColours) {
    VersionWindow box;
    ASSERT_EQ(box.elements().size(), std::size(kLabels));
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        const LabelRow& row = kLabels[i];
        const form::Element& e = *box.elements()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(e.name(), row.name);
        EXPECT_EQ(e.kind(), form::ElementKind::Label);
        EXPECT_EQ(e.left(), row.left);
        EXPECT_EQ(e.top(), row.top);
        EXPECT_TRUE(e.visible());
        const form::Look& look = e.look();
        EXPECT_EQ(look.fontFamily, row.family);
        EXPECT_EQ(look.pointSize, row.pointSize);
        EXPECT_EQ(look.bold, row.bold);
        EXPECT_TRUE(look.italic);
        EXPECT_EQ(look.underline, row.underline);
        EXPECT_EQ(look.foreColour, row.fore);
        EXPECT_FALSE(look.backColour.has_value()) << "transparent";
        EXPECT_TRUE(look.autoSize);
        // Every label must fit inside the box at its starting size.
        EXPECT_LE(e.left() + e.width(), box.clientWidth());
        EXPECT_LE(e.top() + e.height(), box.clientHeight());
    }
    EXPECT_EQ(box.elements()[1], &box.verLabel);
}

TEST(VersionWindowTest, LoadWritesTheVersionBesideItsCaption) {
    VersionWindow box;
    EXPECT_EQ(box.Label1.caption(), u"Version :");
    EXPECT_EQ(box.verLabel.caption(), u"");
    box.load();
    EXPECT_EQ(box.verLabel.caption(), u"1. 04");
}

TEST(VersionWindowTest, CreditAndHomeLinesNameOnlyTheProject) {
    VersionWindow box;
    const form::Label* lines[] = {&box.Label2, &box.Label3, &box.Label4, &box.Label5};
    for (const form::Label* label : lines) {
        SCOPED_TRACE(label->name());
        EXPECT_FALSE(label->caption().empty());
        EXPECT_EQ(label->caption().find(u"http"), Text::npos);
        EXPECT_EQ(label->caption().find(u"www"), Text::npos);
    }
    EXPECT_NE(box.Label3.caption().find(u"Velmo"), Text::npos);
}

}  // namespace
}  // namespace velmo::menus

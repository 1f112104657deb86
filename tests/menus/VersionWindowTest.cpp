/*
 * Checks the version box as built and after loading: its fixed look, its labels and the version
 * text. Construction sets captions, sizes and style but neither loads the window nor fills in the
 * version; the load writes that into a label which is empty until then. The tests build a fresh
 * box each, so none depends on another's load.
 */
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
    // The blank after the name is the full-width U+3000; an ASCII space would not compare equal.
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

// Every label of the box is italic, transparent, visible, sizes itself to
// its text and starts inside the box.
TEST(VersionWindowTest, EveryLabelIsItalicTransparentSelfSizingAndInsideTheBox) {
    VersionWindow box;
    ASSERT_EQ(box.elements().size(), 6U);
    for (const form::Element* e : box.elements()) {
        SCOPED_TRACE(e->name());
        EXPECT_EQ(e->kind(), form::ElementKind::Label);
        EXPECT_TRUE(e->visible());
        EXPECT_TRUE(e->look().italic);
        EXPECT_FALSE(e->look().backColour.has_value()) << "transparent";
        EXPECT_TRUE(e->look().autoSize);
        // Left plus width is the right edge, in the same units as the client width of 4245; a
        // longer caption or a larger font can push a label past it.
        EXPECT_LE(e->left() + e->width(), box.clientWidth());
        EXPECT_LE(e->top() + e->height(), box.clientHeight());
    }
    // The list holds the member itself, not a copy, so a caption set on the member is the one the
    // window shows.
    EXPECT_EQ(box.elements()[1], &box.verLabel);
}

TEST(VersionWindowTest, LoadWritesTheVersionBesideItsCaption) {
    VersionWindow box;
    EXPECT_EQ(box.Label1.caption(), u"Version :");
    // Empty here shows that the text checked below comes from load() and not from the constructor.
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

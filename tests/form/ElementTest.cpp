/*
 * Checks the form elements without a real window: each test builds elements directly, drives them
 * through setters, click, enterText or load, and then looks at the stored state and at what the
 * handlers or the observer recorded. The recurring rule is that a notification follows a real
 * change of state, and that player input is filtered by visibility and enabling while the
 * program's own writes are not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/MenuItem.h"
#include "form/PictureBox.h"
#include "form/TextBox.h"
#include "form/Window.h"

namespace velmo {
namespace {

// Keeps the notifications in the order they arrive, so a test can compare the whole sequence and
// notice an extra or repeated one.
struct PropertyLog : form::ElementObserver {
    void propertyChanged(form::Property property) override { seen.push_back(property); }
    std::vector<form::Property> seen;
};

TEST(Element, PositionsKeepWholeTwipsSoSmallStepsAddUp) {
    form::Label label("teki", 240, 240, 2805, 720);
    // A step of 7 twips is under half a pixel at 96 DPI, where a pixel is 15 twips. Rounding the
    // position to pixels at each step would lose the movement; kept in twips, 240 + 1000 * 7 gives
    // exactly 7240.
    for (int i = 0; i < 1000; ++i) {
        label.setTop(label.top() + 7);
    }
    EXPECT_EQ(label.top(), 7240.0F);
    // Positions left of the window are legal and must not be clamped to zero.
    label.setLeft(-13600);
    EXPECT_EQ(label.left(), -13600.0F);
}

TEST(Element, ObserverHearsOnlyRealChanges) {
    form::Label label("nokori2", 0, 0, 10, 10);
    PropertyLog log;
    label.setObserver(&log);
    label.setCaption(u"30");
    label.setCaption(u"30");
    label.setVisible(true);  // already visible
    label.setVisible(false);
    label.setTop(0);  // unchanged
    // Five setter calls leave two entries: the first caption and the hiding. The other three write
    // the value already held.
    EXPECT_EQ(log.seen,
              (std::vector<form::Property>{form::Property::Caption, form::Property::Visible}));
}

TEST(TextBox, ChangeIsRaisedBeforeTheWriteReturnsAndOnlyOnAChange) {
    form::TextBox box("jiki", 0, 8040, 11055, 1335);
    std::vector<Text> seenInChange;
    // Reads the box from inside the handler, which proves the new text is already stored when the
    // change is raised.
    box.onChange = [&] { seenInChange.push_back(box.text()); };
    box.setText(u"うさぎ");
    EXPECT_EQ(seenInChange, (std::vector<Text>{u"うさぎ"}));
    box.setText(u"うさぎ");
    EXPECT_EQ(seenInChange.size(), 1u);
}

TEST(TextBox, AWriteInsideChangeReentersOnce) {
    form::TextBox box("jiki", 0, 0, 1, 1);
    std::vector<Text> seen;
    // The outer call records "ねこ" and clears the box, which raises a nested change before the
    // outer setText returns. The nested call finds the box empty and writes nothing, so the
    // recursion ends with two entries.
    box.onChange = [&] {
        seen.push_back(box.text());
        if (!box.text().empty()) {
            box.setText(u"");
        }
    };
    box.setText(u"ねこ");
    EXPECT_EQ(seen, (std::vector<Text>{u"ねこ", u""}));
    EXPECT_EQ(box.text(), u"");
}

TEST(TextBox, ThePlayerEntersTextOnlyWhileTheBoxIsShownAndEnabled) {
    struct Case {
        const char* label;
        bool visible;
        bool enabled;
        bool takes;
    };
    const Case cases[] = {
        {"shown and enabled", true, true, true},
        {"disabled after a game over", true, false, false},
        {"hidden and disabled after a clear", false, false, false},
        {"hidden", false, true, false},
    };
    for (const Case& c : cases) {
        form::TextBox box("jiki", 0, 8040, 11055, 1335);
        box.setText(u"ね");
        box.setVisible(c.visible);
        box.setEnabled(c.enabled);
        int changes = 0;
        // Attached after the starting text and the flags are set, so that only enterText can raise
        // the count checked below.
        box.onChange = [&] { ++changes; };
        EXPECT_EQ(box.enterText(u"ねこ"), c.takes) << c.label;
        EXPECT_EQ(box.text(), c.takes ? u"ねこ" : u"ね") << c.label;
        EXPECT_EQ(changes, c.takes ? 1 : 0) << c.label;
        // The game itself still writes a disabled box.
        box.setText(u"");
        EXPECT_EQ(box.text(), u"") << c.label;
    }
}

TEST(Clicks, ReachHandlersOnlyWhenTheElementCanBeClicked) {
    int labelClicks = 0;
    int buttonClicks = 0;
    int menuClicks = 0;
    form::Label label("norstart", 0, 0, 1, 1);
    form::CommandButton button("hozon", 0, 0, 1, 1);
    form::MenuItem item("user", u"ユーザー単語の読み込み", 'U');
    label.onClick = [&] { ++labelClicks; };
    button.onClick = [&] { ++buttonClicks; };
    item.onClick = [&] { ++menuClicks; };

    label.click();
    button.click();
    item.click();
    label.setVisible(false);
    button.setEnabled(false);
    item.setEnabled(false);
    label.click();
    button.click();
    item.click();
    // Enabled again before hiding, so the last click is refused for being hidden and not for being
    // disabled.
    button.setEnabled(true);
    button.setVisible(false);
    button.click();

    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(menuClicks, 1);
}

TEST(Window, LoadRunsOnceAndUnloadOnlyAfterLoad) {
    form::Window window("Form1", u"Velmo", 10980, 9300,
                        form::Colour::system(form::SystemColour::WindowText));
    int loads = 0;
    int unloads = 0;
    window.onLoad = [&] { ++loads; };
    window.onUnload = [&] { ++unloads; };
    // Unloading a window that was never loaded must not raise onUnload.
    window.unload();
    window.load();
    window.load();
    window.unload();
    window.unload();
    window.load();  // a closed window may be loaded again
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(unloads, 1);
}

TEST(Window, ElementsBuiltWithItJoinItsListInTheOrderBuilt) {
    form::Window window("version", u"Velmo", 4245, 1980,
                        form::Colour::system(form::SystemColour::ActiveBorder));
    form::Label first(window, "Label1", 120, 120, 1335, 285);
    // Built without a window, between two that have one, to show that only the constructor taking
    // a window adds to its list.
    form::Label alone("alone", 0, 0, 1, 1);
    form::TextBox box(window, "jiki", 0, 8040, 11055, 1335);
    form::CommandButton button(window, "hozon", 3720, 8160, 3975, 975);
    form::PictureBox picture(window, "bomb", 8640, 8400, 555, 735, {.image = "bomb.png"});
    EXPECT_EQ(window.elements(), (std::vector<form::Element*>{&first, &box, &button, &picture}));
}

TEST(Colour, SystemColoursNeverEqualRgbValues) {
    EXPECT_EQ(form::Colour::rgb(255, 255, 255), form::kWhite);
    EXPECT_FALSE(form::Colour::rgb(255, 255, 254) == form::kWhite);
    // drawnColour turns window text into black, yet the two stay different values here: a system
    // colour is compared by its identity, not by how it is drawn.
    EXPECT_FALSE(form::Colour::system(form::SystemColour::WindowText) == form::kBlack);
    EXPECT_FALSE(form::Colour::system(form::SystemColour::WindowText) ==
                 form::Colour::rgb(0, 0, 0));
    EXPECT_FALSE(form::Colour::system(form::SystemColour::WindowText) ==
                 form::Colour::system(form::SystemColour::MenuText));
    EXPECT_EQ(form::Colour::rgb(255, 128, 0).green(), 128);
}

}  // namespace
}  // namespace velmo

/*
 * Checks what starting a level does to the main window, whether the start comes from a menu item,
 * from a title label or in the middle of another level. One parameterised test runs the same body
 * over a table of starts: it scripts the random draws, triggers the start, then compares slots,
 * counters, timers and controls with the row. The single tests cover clearing the start word,
 * focus order, restarting, user words and the things a start leaves alone. Scripted draws have to
 * be queued before the start that consumes them.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "form/Element.h"
#include "support/NamedCases.h"
#include "text/NumberText.h"

namespace velmo::play::test {
namespace {

using velmo::test::PrintTo;

// How each level starts, from the title screen.
struct LevelCase {
    const char* label;
    // Takes the window as an argument because the table is built before any fixture exists; menu
    // and label starts can then share one test body.
    std::function<void(Form1&)> start;
    std::int16_t nanido;
    std::int16_t count;
    // Range of one fall step: a draw is multiplied by it and rounded down, so 0.5 at 35 gives 17.
    std::int16_t hayasa;
    std::vector<bool> shown;   // slot visibility after the start
    // The order matters, because the draws are scripted in it and the last entry is compared with
    // the state. It must not be empty, since the test calls back() on it.
    std::vector<int> spawned;  // slots spawned by the start, in order
    // True exactly in the rows whose spawned list leaves out slot 1; a spawn there would replace
    // the start word.
    bool startFalls;           // "スタート！" stays in slot 1
};

// Tops of slots that the start does not spawn into, with index 0 for slot 1.
const std::vector<float> kStartTops = {-400, -700, -800, -900, -800, -900, -1000, -1200, -1300};
// Tops that a spawn assigns. Slot 2 gets -600 instead of -700, so its position shows whether it
// was spawned; slot 1 has -400 in both tables, so there only the caption tells.
const std::vector<float> kSpawnTops = {-400, -600, -900, -1200, -1500, -1600, -1700, -2000, -2200};

class LevelStartTest : public PlayTest, public ::testing::WithParamInterface<LevelCase> {};

// Gives each spawned slot its own Left and word, so a spawn into the wrong slot or in the wrong
// order shows up as a mismatch. Slots outside the spawned list must keep their start position, and
// the random log must hold nothing beyond the expected spawns.
TEST_P(LevelStartTest, SetsCountRangeSlotsAndSpawns) {
    const LevelCase& c = GetParam();
    load();
    // Spawn n gets Left 2000 + 100 n and built-in word 10 n.
    for (const int n : c.spawned) {
        // The draws are consumed in spawn order. For slot 3 they are 300.5 / 6200 for Left 2300
        // and 30.5 / 315 for word 30; the added half keeps float rounding from reaching a
        // neighbouring value.
        scriptSpawn(2000 + 100 * n, 10 * n);
    }
    c.start(f());

    EXPECT_EQ(st().nanido, c.nanido);
    EXPECT_EQ(st().nokorikazu, c.count);
    EXPECT_EQ(st().hayasa, c.hayasa);
    EXPECT_EQ(f().nokori2.caption(), numbers::integerText(c.count));
    EXPECT_EQ(visibility(), c.shown);

    std::vector<std::string> expectedLog;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const bool spawned = std::find(c.spawned.begin(), c.spawned.end(), n) != c.spawned.end();
        if (spawned) {
            EXPECT_EQ(slot(n).caption(), builtinWord(10 * n));
            EXPECT_EQ(slot(n).left(), 2000 + 100 * n);
            EXPECT_EQ(slot(n).top(), kSpawnTops[static_cast<std::size_t>(n - 1)]);
            // One spawn makes two draws, Left and then the word, and seeds the generator anew
            // before each.
            expectedLog.insert(expectedLog.end(), {"seed", "draw", "seed", "draw"});
        } else {
            EXPECT_EQ(slot(n).top(), kStartTops[static_cast<std::size_t>(n - 1)]);
        }
    }
    EXPECT_EQ(slot(1).caption() == u"スタート！", c.startFalls);
    EXPECT_EQ(services.random.log, expectedLog);
    // yoko and bangou keep the values of the latest spawn. The night rows end with slot 5, so they
    // hold 2500 and 50.
    EXPECT_EQ(st().yoko, 2000 + 100 * c.spawned.back());
    EXPECT_EQ(st().bangou, 10 * c.spawned.back());

    // Screen and timers of a running level.
    EXPECT_TRUE(f().shori.enabled());
    EXPECT_TRUE(f().Timer1.enabled());
    EXPECT_TRUE(f().Timer2.enabled());
    EXPECT_TRUE(f().jiki.visible());
    EXPECT_TRUE(f().jiki.enabled());
    EXPECT_TRUE(f().nokori.visible());
    EXPECT_FALSE(f().title.visible());
    EXPECT_FALSE(f().norstart.visible());
    EXPECT_FALSE(f().marestart.visible());
    EXPECT_FALSE(f().hellstart.visible());
    EXPECT_FALSE(f().gameover.visible());
    EXPECT_TRUE(f().bomb.visible());
    EXPECT_TRUE(f().time.visible());
    EXPECT_TRUE(f().kigouka.visible());
    EXPECT_EQ(f().ouen.left(), 13000);
    EXPECT_FALSE(f().menuBar.user.enabled());
    EXPECT_EQ(st().ugoki, kTrue);
    EXPECT_EQ(st().byou, 0);
}

// Only slot 1 depends on n; the other eight entries are true for every n. firstSlotsShown(3) and
// firstSlotsShown(9) therefore give the same nine values.
std::vector<bool> firstSlotsShown(int n) {
    // Slots 2 to 9 are shown from the start-up anyway.
    std::vector<bool> shown(9, true);
    shown[0] = n >= 1;
    return shown;
}

// The menu row and the label row of a level carry the same expectations, so a change to a level's
// numbers has to be made in both. The normal rows name three slots but spawn two: slot 3 keeps its
// start position until later.
INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(LevelCase{"practice",
                                                     [](Form1& w) { w.menuBar.practice.click(); },
                                                     0,
                                                     30,
                                                     15,
                                                     firstSlotsShown(2),
                                                     {1, 2},
                                                     false},
                                           LevelCase{"normal_menu",
                                                     [](Form1& w) { w.menuBar.normal.click(); },
                                                     1,
                                                     30,
                                                     25,
                                                     firstSlotsShown(3),
                                                     {1, 2},
                                                     false},
                                           LevelCase{"normal_label",
                                                     [](Form1& w) { w.norstart.click(); },
                                                     1,
                                                     30,
                                                     25,
                                                     firstSlotsShown(3),
                                                     {1, 2},
                                                     false},
                                           LevelCase{"night_menu",
                                                     [](Form1& w) { w.menuBar.night.click(); },
                                                     2,
                                                     50,
                                                     35,
                                                     firstSlotsShown(5),
                                                     {2, 3, 4, 5},
                                                     true},
                                           LevelCase{"night_label",
                                                     [](Form1& w) { w.marestart.click(); },
                                                     2,
                                                     50,
                                                     35,
                                                     firstSlotsShown(5),
                                                     {2, 3, 4, 5},
                                                     true},
                                           LevelCase{"hell_menu",
                                                     [](Form1& w) { w.menuBar.hell.click(); },
                                                     3,
                                                     77,
                                                     38,
                                                     firstSlotsShown(7),
                                                     {2, 3, 4, 5, 6, 7},
                                                     true},
                                           LevelCase{"hell_label",
                                                     [](Form1& w) { w.hellstart.click(); },
                                                     3,
                                                     77,
                                                     38,
                                                     firstSlotsShown(7),
                                                     {2, 3, 4, 5, 6, 7},
                                                     true},
                                           LevelCase{"extreme_label",
                                                     [](Form1& w) {
                                                         // A hidden label ignores clicks, so the row shows it
                                                         // first instead of going through the key
                                                         // combination.
                                                         w.exstart.setVisible(true);
                                                         w.exstart.click();
                                                     },
                                                     4,
                                                     90,
                                                     43,
                                                     firstSlotsShown(9),
                                                     {2, 3, 4, 5, 6, 7, 8, 9},
                                                     true}),
                         velmo::test::kByLabel);

using LevelTest = PlayTest;

// Three ticks move the start word from -400 to -349. Typing it empties the slot at once, without
// waiting for a tick, and takes the count from 50 to 49 in both the state and the label.
TEST_F(LevelTest, StartFallsAndIsClearedLikeAWordInNightMare) {
    load();
    services.random.fallback = 0.5F;  // every fall draw is 17 at NightMare
    f().menuBar.night.click();
    ticks(3);
    EXPECT_EQ(slot(1).caption(), u"スタート！");
    EXPECT_EQ(slot(1).top(), -400 + 3 * 17);
    f().jiki.setText(u"スタート！");
    EXPECT_EQ(slot(1).caption(), u"");
    EXPECT_EQ(st().nokorikazu, 49);
    EXPECT_EQ(f().nokori2.caption(), u"49");
}

// The click must have no effect at all: the game timer stays off and nanido keeps its initial 0.
TEST_F(LevelTest, HiddenExtremeLabelIsNotClickableUntilShown) {
    load();
    f().exstart.click();
    EXPECT_FALSE(f().shori.enabled());
    EXPECT_EQ(st().nanido, 0);
}

// Records the property changes of the input box in the order they happen. The observer is attached
// after the load so that only the changes made by the start are seen.
TEST_F(LevelTest, FirstStartFocusesTheInputBoxAfterShowingAndEnablingIt) {
    struct Recorder : form::ElementObserver {
        std::vector<form::Property> seen;
        void propertyChanged(form::Property p) override { seen.push_back(p); }
    } recorder;
    load();
    f().jiki.setObserver(&recorder);
    f().menuBar.practice.click();
    // The recorder is a local that dies before the window does, so it has to be detached before
    // the test returns.
    f().jiki.setObserver(nullptr);
    EXPECT_EQ(recorder.seen,
              (std::vector<form::Property>{form::Property::Visible, form::Property::Enabled,
                                           form::Property::Focus}));
}

// Uses up both the bomb and the time stop in Extreme, then starts Normal while the stop is still
// on. The counters, the stop and both keys must be fresh afterwards, while the typed text and the
// captions of slots 4 to 9 survive.
TEST_F(LevelTest, RestartDuringALevelResetsItAndKeepsTheTimersRunning) {
    load();
    services.random.fallback = 0.5F;
    f().exstart.setVisible(true);
    f().exstart.click();
    ticks(150);  // 1.5 s: one clock tick
    EXPECT_EQ(st().byou, 1);
    f().jiki.setText(u"うさ");
    f().window().keyDown(form::kKeyF1, 0);
    EXPECT_FALSE(f().bomb.visible());
    f().window().keyDown(form::kKeyF2, 0);
    EXPECT_EQ(st().ugoki, kFalse);
    ticks(100);
    EXPECT_EQ(st().teishi, 1);
    // Words of the Extreme level are left in slots 4 to 9.
    slot(8).setCaption(u"ドミノ");
    // Taken after slot 8 got its word, so the later comparison covers that caption too.
    const std::vector<Text> before = captions();

    // Normal spawns slots 1 and 2.
    scriptSpawn(3000, 1);
    scriptSpawn(4000, 2);
    f().menuBar.normal.click();
    EXPECT_EQ(st().nanido, 1);
    EXPECT_EQ(st().nokorikazu, 30);
    EXPECT_EQ(st().byou, 0);
    EXPECT_EQ(st().ugoki, kTrue);
    EXPECT_EQ(st().teishi, 0);
    EXPECT_EQ(f().jiki.text(), u"うさ");
    EXPECT_TRUE(f().shori.enabled());
    EXPECT_TRUE(f().Timer1.enabled());
    EXPECT_TRUE(f().bomb.visible());
    EXPECT_TRUE(f().time.visible());
    EXPECT_TRUE(f().kigouka.visible());
    // Slot 2 is at the spawn position -600, and the rest are back at their start positions,
    // including the slots that Normal does not use.
    EXPECT_EQ(tops(),
              (std::vector<float>{-400, -600, -800, -900, -800, -900, -1000, -1200, -1300}));
    EXPECT_EQ(visibility(), std::vector<bool>(9, true));
    // Index 3 is slot 4. Slots 1 and 2 were given new words by the spawns.
    for (std::size_t i = 3; i < 9; ++i) {
        EXPECT_EQ(captions()[i], before[i]);
    }

    // Slots 4 to 9 stand still above the top edge; their words still count.
    ticks(5);
    EXPECT_EQ(slot(8).top(), -1200);
    EXPECT_EQ(slot(4).top(), -900);
    f().jiki.setText(u"ドミノ");
    EXPECT_EQ(slot(8).caption(), u"");
    EXPECT_EQ(st().nokorikazu, 29);
    ticks(5);
    EXPECT_EQ(slot(8).caption(), u"");  // not refilled: not in play at Normal
}

// Two words in the file give a tangokazu of 3, with an empty text at index 3; the words themselves
// begin at index 1. After the first start the item is disabled, so the changed file is never read
// and "one" stays in the list.
TEST_F(LevelTest, UserItemLoadsWordsOnlyBeforeTheFirstStart) {
    load();
    services.files.files[u"tsuser.txt"] = "one\r\ntwo\r\n";
    f().menuBar.user.click();
    EXPECT_EQ(st().seiki, kFalse);
    EXPECT_EQ(st().tangokazu, 3);
    EXPECT_EQ(st().tango[1], u"one");
    EXPECT_EQ(st().tango[2], u"two");
    EXPECT_EQ(st().tango[3], u"");
    EXPECT_TRUE(services.messageBox.messages.empty());

    f().menuBar.practice.click();
    EXPECT_FALSE(f().menuBar.user.enabled());
    services.files.files[u"tsuser.txt"] = "three\r\n";
    f().menuBar.user.click();
    EXPECT_EQ(st().tangokazu, 3);
    EXPECT_EQ(st().tango[1], u"one");
    // Nothing enables it again, not even the end of a level or another start.
    f().menuBar.normal.click();
    EXPECT_FALSE(f().menuBar.user.enabled());
}

// No user file is set up here, so the click fails to load one. seiki stays true, the list keeps
// its 315 entries, and the player gets exactly one message, whose wording is left open.
TEST_F(LevelTest, MissingUserFileShowsAMessageAndKeepsTheBuiltInList) {
    load();
    f().menuBar.user.click();
    EXPECT_EQ(st().seiki, kTrue);
    EXPECT_EQ(st().tangokazu, 315);
    EXPECT_EQ(st().tango[1], u"うさぎ");
    ASSERT_EQ(services.messageBox.messages.size(), 1U);
    EXPECT_FALSE(services.messageBox.messages[0].empty());
}

// The three modifier keys held together reveal the label. Unlike the other title labels, it is not
// hidden by a level start.
TEST_F(LevelTest, ExtremeLabelStaysShownAfterTheStart) {
    load();
    f().window().keyDown(form::kKeyAlt, form::kAltMask | form::kShiftMask | form::kCtrlMask);
    ASSERT_TRUE(f().exstart.visible());
    f().exstart.click();
    EXPECT_EQ(st().nanido, 4);
    EXPECT_TRUE(f().exstart.visible());
}

// F1 turns the background white until the next clock tick. No time passes between the key and the
// second start, so white is still expected; a start that reset the colour would cut the flash
// short.
TEST_F(LevelTest, LevelStartLeavesTheBackgroundAlone) {
    load();
    f().menuBar.practice.click();
    f().window().keyDown(form::kKeyF1, 0);
    f().menuBar.practice.click();
    EXPECT_EQ(f().window().backColour(), form::Colour::rgb(255, 255, 255));
}

}  // namespace
}  // namespace velmo::play::test

/*
 * Checks the main window around the game: its state as designed, what loading sets up, the
 * restored and saved position, the timers, and the menu items for ending, help and version
 * information. The services are doubles that record calls, so a test can also assert that nothing
 * was drawn, written or sent. Tests of the designed state run before load, and stored settings,
 * screens and music files are set before it because load reads them.
 */
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "form/Label.h"
#include "support/NamedCases.h"

namespace velmo::play::test {
namespace {

using velmo::test::PrintTo;

using WindowTest = PlayTest;

// Before Load the window stands as designed: only the title screen (the
// title, the three start labels, the remaining count and the empty slots 2
// to 9) is visible, the input box is also disabled, and exactly the elements
// the player clicks show the game's pointer.
TEST_F(WindowTest, DesignStateShowsOnlyTheTitleScreen) {
    const std::set<std::string> shown = {"teki2",    "teki3",     "teki4",    "teki5",   "teki6",
                                         "teki7",    "teki8",     "teki9",    "nokori2", "title",
                                         "norstart", "marestart", "hellstart"};
    // hozon and exstart are hidden at first but carry the pointer already, so this set is no
    // subset of the one above.
    const std::set<std::string> clickable = {"hozon", "norstart", "marestart", "hellstart",
                                             "exstart"};
    // Walks every element of the window, so a newly added one that is visible or clickable must be
    // entered in the sets above.
    for (const form::Element* e : f().window().elements()) {
        SCOPED_TRACE(e->name());
        EXPECT_EQ(e->visible(), shown.contains(e->name()));
        EXPECT_EQ(e->enabled(), e->name() != "jiki");
        EXPECT_EQ(e->look().pointer, clickable.contains(e->name()) ? "pointer.png" : "");
    }
}

TEST_F(WindowTest, SlotArrayNamesTheNineSlotsInOrder) {
    const char* names[] = {"teki",  "teki2", "teki3", "teki4", "teki5",
                           "teki6", "teki7", "teki8", "teki9"};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(slot(n).name(), names[n - 1]);
        // The slots must be the window's first nine elements, so adding an element before them
        // breaks this.
        EXPECT_EQ(f().window().elements()[static_cast<std::size_t>(n - 1)], &slot(n));
    }
}

TEST_F(WindowTest, WindowPropertiesAndMenus) {
    form::Window& w = f().window();
    EXPECT_EQ(w.name(), "Form1");
    EXPECT_EQ(w.caption(), u"Velmo");
    // Sizes are in units of 15 to the pixel, as in the screen rectangle below: 10980 / 15 = 732
    // and 9300 / 15 = 620 pixels.
    EXPECT_EQ(w.clientWidth(), 10980);
    EXPECT_EQ(w.clientHeight(), 9300);
    EXPECT_EQ(w.backColour(), form::Colour::system(form::SystemColour::WindowText));
    EXPECT_EQ(w.icon, "velmo.png");
    EXPECT_TRUE(w.style().minimizeBox);
    EXPECT_FALSE(w.style().maximizeBox);
    ASSERT_EQ(w.menus().size(), 2U);
    EXPECT_EQ(w.menus()[0], &f().menuBar.menu);
    EXPECT_EQ(w.menus()[1], &f().menuBar.help);
    EXPECT_EQ(&f().versionWindow(), &f().version);
}

TEST_F(WindowTest, TimersAreAddedInOrderWithTheirPeriods) {
    EXPECT_EQ(f().shori.intervalMs(), 10);
    EXPECT_FALSE(f().shori.enabled());
    EXPECT_EQ(f().Timer1.intervalMs(), 1000);
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_EQ(f().Timer2.intervalMs(), 10);
    EXPECT_TRUE(f().Timer2.enabled());
    // Timer2 is the only timer enabled before load, so its period decides the next due time.
    EXPECT_EQ(scheduler.nextDue(), 10);

    // All three due in the same millisecond fire in the order they were added.
    load();
    std::vector<std::string> order;
    for (form::Timer* t : {&f().shori, &f().Timer1, &f().Timer2}) {
        // Stopping all three first lets them start their periods together below.
        t->setEnabled(false);
        t->onTimer = [t, &order] { order.push_back(t->name()); };
    }
    // Enabled in the reverse of the order added, so the order of firing cannot come from the order
    // of enabling.
    f().Timer2.setEnabled(true);
    f().Timer1.setEnabled(true);
    f().shori.setEnabled(true);
    // At 1000 ms all three periods fall due together. By then the two 10 ms timers have fired 100
    // times each and Timer1 once, so the last three entries are the ones to compare.
    scheduler.advanceBy(1000);
    ASSERT_GE(order.size(), 3U);
    const std::vector<std::string> last(order.end() - 3, order.end());
    EXPECT_EQ(last, (std::vector<std::string>{"shori", "Timer1", "Timer2"}));
}

TEST_F(WindowTest, StateIsEmptyBeforeLoadAndSetByLoad) {
    EXPECT_EQ(st().tangokazu, 0);
    EXPECT_EQ(st().seiki, kFalse);
    EXPECT_TRUE(st().tango[1].empty());

    load();
    // One more than the 314 words, since the empty entry 0 counts too: a draw over 315 gives 0 to
    // 314.
    EXPECT_EQ(st().tangokazu, 315);
    EXPECT_EQ(st().tango[0], u"");
    EXPECT_EQ(st().tango[1], u"うさぎ");
    EXPECT_EQ(st().tango[2], u"こくまろ");
    EXPECT_EQ(st().tango[314], u"高層ビル");
    EXPECT_EQ(st().tango[315], u"");
    EXPECT_EQ(st().tango[1000], u"");
    // tangohyou counts from 0 and has no empty entry, so its word 0 is entry 1 of tango.
    ASSERT_EQ(st().tangohyou.size(), 314U);
    EXPECT_EQ(st().tangohyou[0], u"うさぎ");
    EXPECT_EQ(st().kigou[0], u"");
    EXPECT_EQ(st().kigou[1], u"！");
    EXPECT_EQ(st().kigou[6], u"｝");
    EXPECT_EQ(st().kigou[22], u"＊");
    EXPECT_EQ(st().seiki, kTrue);
    EXPECT_EQ(st().ongaku, kFalse);
    EXPECT_EQ(f().module1.kyoku, u"");
    EXPECT_EQ(st().ugoki, kFalse);
    EXPECT_EQ(st().nokorikazu, 0);
    EXPECT_EQ(st().byou, 0);
    EXPECT_EQ(st().altflag, kFalse);
    EXPECT_EQ(st().jikoku, DateTime{});
    // Beyond the client width of 10980, so the start labels are out of view although still visible
    // as a property.
    EXPECT_EQ(f().norstart.left(), 13000);
    EXPECT_EQ(f().marestart.left(), 13000);
    EXPECT_EQ(f().hellstart.left(), 13000);
    EXPECT_TRUE(f().norstart.visible());
    // Nothing of the slots shows on the title screen.
    EXPECT_FALSE(slot(1).visible());
    for (int n = 2; n <= 9; ++n) {
        EXPECT_TRUE(slot(n).visible());
        EXPECT_EQ(slot(n).caption(), u"");
    }
    // Load draws nothing and sends no music command.
    EXPECT_TRUE(services.random.log.empty());
    EXPECT_TRUE(services.mci.commands.empty());
    EXPECT_TRUE(services.messageBox.messages.empty());
}

TEST_F(WindowTest, MusicFoundAtLoadSetsTheFlagAndPath) {
    // a.txt is passed over and theme.mid is taken, although THEME.MID follows it.
    services.files.listing = {u"a.txt", u"theme.mid", u"THEME.MID"};
    load();
    EXPECT_EQ(st().ongaku, kTrue);
    EXPECT_EQ(f().module1.kyoku, u"/home/player/velmo/theme.mid");
}

struct PositionCase {
    const char* label;
    // No value means that the setting was never stored, which differs from a stored empty text.
    std::optional<Text> left;
    std::optional<Text> top;
    std::vector<ScreenRect> screens;
    float expectLeft;
    float expectTop;
};

// Left, top, width and height, so the right edge is at 28800 and the bottom at 16200.
const ScreenRect kFullHd{0, 0, 1920 * 15, 1080 * 15};

class PositionTest : public PlayTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, LoadRestoresThePosition) {
    const PositionCase& c = GetParam();
    if (c.left) {
        services.settings.values[{u"Velmo", u"windowsposition", u"left"}] = *c.left;
    }
    if (c.top) {
        services.settings.values[{u"Velmo", u"windowsposition", u"top"}] = *c.top;
    }
    services.desktop.rects = c.screens;
    load();
    EXPECT_EQ(f().window().left(), c.expectLeft);
    EXPECT_EQ(f().window().top(), c.expectTop);
    // Loading only reads the settings, even when it rejects what is stored.
    EXPECT_EQ(services.settings.writes, 0);
}

// A value that is no number, or too large for a float such as 1e39, turns only its own coordinate
// into 0. A window that touches no screen loses both: left 28800 is already past the right edge,
// while 28799 still overlaps by one unit. At left -12000 the client area ends at -1020, off the
// first screen but on the second, which spans -19200 to 0. With an empty screen list there is no
// such test, so 90000 is kept.
INSTANTIATE_TEST_SUITE_P(
    Positions, PositionTest,
    ::testing::Values(
        PositionCase{"first run", {}, {}, {kFullHd}, 0, 0},
        PositionCase{"stored", u"1500", u"2250", {kFullHd}, 1500, 2250},
        PositionCase{"negative, partly off", u"-3000", u"-600", {kFullHd}, -3000, -600},
        PositionCase{"not a number", u"abc", u"12x", {kFullHd}, 0, 0},
        PositionCase{"one not a number", u"900", u"", {kFullHd}, 900, 0},
        PositionCase{"fraction kept", u"1234.5", u"10", {kFullHd}, 1234.5F, 10},
        PositionCase{"wholly right of the screen", u"28800", u"100", {kFullHd}, 0, 0},
        PositionCase{"wholly above the screen", u"100", u"-9600", {kFullHd}, 0, 0},
        PositionCase{"just inside the right edge", u"28799", u"100", {kFullHd}, 28799, 100},
        PositionCase{"wholly left, partly on a second screen",
                     u"-12000",
                     u"300",
                     {kFullHd, ScreenRect{-19200, 0, 19200, 16200}},
                     -12000,
                     300},
        PositionCase{"no screen information", u"90000", u"90000", {}, 90000, 90000},
        PositionCase{"beyond any position", u"1e39", u"-4E+38", {}, 0, 0}),
    velmo::test::kByLabel);

TEST_F(WindowTest, UnloadSavesThePositionThenStopsAndClosesMusic) {
    load();
    f().window().setLeft(-1500);
    f().window().setTop(2400);
    f().window().unload();
    EXPECT_EQ(services.settings.stored(u"windowsposition", u"left"), Text(u"-1500"));
    EXPECT_EQ(services.settings.stored(u"windowsposition", u"top"), Text(u"2400"));
    // Stop comes before Close, and both are sent although no music was found at load.
    EXPECT_EQ(services.mci.commands, (std::vector<std::string>{"Stop Midi", "Close Midi"}));
    EXPECT_TRUE(services.messageBox.messages.empty());
}

TEST_F(WindowTest, SavedPositionIsRestoredByTheNextRun) {
    load();
    f().window().setLeft(-750);
    f().window().setTop(4500);
    f().window().unload();
    form::Scheduler second;
    // Shares the runtime, and so the stored settings, with the first form but runs on its own
    // scheduler.
    Form1 next(runtime, second);
    next.window().load();
    EXPECT_EQ(next.window().left(), -750);
    EXPECT_EQ(next.window().top(), 4500);
}

// Ending from the menu bypasses unload, so no position is saved and no music command is sent.
TEST_F(WindowTest, EndCommandEndsAtOnceWithoutSaving) {
    load();
    f().window().setLeft(3000);
    f().menuBar.endg.click();
    EXPECT_EQ(services.process.ends, 1);
    EXPECT_EQ(services.settings.writes, 0);
    EXPECT_TRUE(services.mci.commands.empty());
}

TEST_F(WindowTest, HelpAndAboutItems) {
    load();
    f().menuBar.readhelp.click();
    ASSERT_EQ(services.shell.opened.size(), 1U);
    // The readme is opened from the program's folder, not from the player's folder where music is
    // looked for.
    EXPECT_EQ(services.shell.opened[0].folder, u"/usr/lib/velmo");
    EXPECT_EQ(services.shell.opened[0].fileName, u"readme.txt");
    f().menuBar.jouhou.click();
    ASSERT_EQ(services.windows.shown.size(), 1U);
    // The item shows the form's own version window, not a new one, and that window is loaded by
    // then.
    EXPECT_EQ(services.windows.shown[0], &f().versionWindow());
    EXPECT_TRUE(f().versionWindow().loaded());
}

}  // namespace
}  // namespace velmo::play::test

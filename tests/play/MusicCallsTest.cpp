/*
 * Checks which commands the game sends to the music device and when, by recording them in one list
 * together with the beeps. The fixture lists a song file before the window loads, so that music is
 * on; tests then start a level, clear the list and advance the scheduler by one game tick or by
 * whole clock seconds. A separate test runs without a song file and expects silence until unload.
 */
#include <string>
#include <vector>

#include "PlayFixture.h"

namespace velmo::play::test {
namespace {

// The path is quoted inside the command, and theme.mid is picked although notes.txt comes first in
// the listing.
const std::string kOpen = "Open \"/home/player/velmo/theme.mid\" alias Midi";

class MusicCallsTest : public ::testing::Test {
  protected:
    TestRuntime services;
    Runtime runtime = services.runtime();
    // Music commands and beeps in one log, to check how they interleave.
    std::vector<std::string> events;
    form::Scheduler scheduler;
    std::unique_ptr<Form1> form;

    // The window is created here and not as a member initialiser, so that the recorders and the
    // file listing are in place before it loads.
    void SetUp() override {
        services.mci.events = &events;
        services.beeper.events = &events;
        services.files.listing = {u"notes.txt", u"theme.mid"};
        form = std::make_unique<Form1>(runtime, scheduler);
        form->window().load();
        services.random.fallback = 0.0F;
    }
    void fill() {
        for (form::Label* s : form->slots) {
            s->setCaption(u"x");
        }
    }
};

TEST_F(MusicCallsTest, LevelStartOpensAndPlays) {
    ASSERT_EQ(form->state.ongaku, kTrue);
    EXPECT_TRUE(events.empty());
    form->menuBar.normal.click();
    EXPECT_EQ(events, (std::vector<std::string>{kOpen, "Play Midi"}));
    // A restart during the level sends both again.
    form->menuBar.hell.click();
    EXPECT_EQ(events, (std::vector<std::string>{kOpen, "Play Midi", kOpen, "Play Midi"}));
    EXPECT_TRUE(services.messageBox.messages.empty());
}

// The 10 ms are one game tick. The word at 8040 ends the level with a beep, the music is stopped
// and closed, and a second beep follows.
TEST_F(MusicCallsTest, GameOverStopsAndClosesBeforeTheBeep) {
    form->menuBar.practice.click();
    fill();
    form->slots[1]->setTop(8040);
    events.clear();
    scheduler.advanceBy(10);
    EXPECT_EQ(events, (std::vector<std::string>{"beep", "Stop Midi", "Close Midi", "beep"}));
}

TEST_F(MusicCallsTest, LevelClearStopsAndCloses) {
    form->menuBar.night.click();
    form->state.nokorikazu = 0;
    events.clear();
    scheduler.advanceBy(10);
    EXPECT_EQ(events, (std::vector<std::string>{"Stop Midi", "Close Midi"}));
}

// Game over is handled before the clear within the tick, so stop and close are sent twice and the
// clear message is the one left on screen.
TEST_F(MusicCallsTest, GameOverAndClearInOneTick) {
    form->menuBar.normal.click();
    fill();
    form->state.nokorikazu = 0;
    form->slots[0]->setTop(8100);
    events.clear();
    scheduler.advanceBy(10);
    EXPECT_EQ(events, (std::vector<std::string>{"beep", "Stop Midi", "Close Midi", "beep",
                                                "Stop Midi", "Close Midi"}));
    EXPECT_EQ(form->gameover.caption(), u"Normalレベルクリアー！");
}

// Three clock seconds give three polls. Only the "stopped" reply makes the game rewind and play
// again.
TEST_F(MusicCallsTest, ClockPollsAndRestartsAStoppedSong) {
    form->menuBar.practice.click();
    events.clear();
    services.mci.statusReplies = {"playing", "stopped", "playing"};
    scheduler.advanceBy(3000);
    EXPECT_EQ(events,
              (std::vector<std::string>{"status Midi mode", "status Midi mode",
                                        "Seek Midi to Start", "Play Midi", "status Midi mode"}));
}

TEST_F(MusicCallsTest, UnloadStopsAndClosesAfterSavingThePosition) {
    form->menuBar.practice.click();
    events.clear();
    form->window().unload();
    EXPECT_EQ(events, (std::vector<std::string>{"Stop Midi", "Close Midi"}));
    EXPECT_EQ(services.settings.writes, 2);
}

// Neither a game over nor a cleared level may reach the device. Unload sends stop and close
// regardless, and no message may result.
TEST(MusicAbsentTest, NoMusicMeansNoCommandsUntilUnload) {
    TestRuntime services;
    Runtime runtime = services.runtime();
    form::Scheduler scheduler;
    Form1 form(runtime, scheduler);
    form.window().load();
    form.menuBar.practice.click();
    for (form::Label* s : form.slots) {
        s->setCaption(u"x");
    }
    form.slots[0]->setTop(8040);
    scheduler.advanceBy(2000);
    form.menuBar.normal.click();
    form.state.nokorikazu = 0;
    scheduler.advanceBy(2000);
    EXPECT_TRUE(services.mci.commands.empty());
    form.window().unload();
    EXPECT_EQ(services.mci.commands, (std::vector<std::string>{"Stop Midi", "Close Midi"}));
    EXPECT_TRUE(services.messageBox.messages.empty());
}

}  // namespace
}  // namespace velmo::play::test

/*
 * Drives the game's 10 ms tick through the fixture and checks its work: empty slots in play are
 * refilled, words fall by random steps, and the slots' tops are tested against a warning line at
 * 6000 and a game-over line at 8040. The tests script the random draws or fix them to one value,
 * which makes spawns and steps exact, and some read the log of seeds and draws to pin their order.
 * The form is loaded and a level started before slots are arranged, because starting a level
 * itself spawns slot 1.
 */
#include <ostream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "support/NamedCases.h"

namespace velmo::play::test {
namespace {

using velmo::test::PrintTo;

using TickTest = PlayTest;

// The largest fall of each slot in one tick, by level (slots not in play: 0).
struct FallCase {
    const char* label;
    std::int16_t level;
    // Entry i belongs to slot i + 1. The non-zero entries also give the number of draws expected.
    std::vector<float> largest;
    // One re-seed for each speed group in play: slots 1-3, 4-5, 6-7 and 8-9. Nightmare, with five
    // slots in play, expects 2.
    int reseeds;  // re-seeds of one tick's fall
};

class FallTest : public PlayTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, EachSlotOfTheLevelFallsByItsGroupsLargestStep) {
    const FallCase& c = GetParam();
    load();
    f().exstart.setVisible(true);
    services.random.fallback = 0.5F;
    f().startLevel(c.level);
    // With a word in every slot no refill runs, so the log below holds only the fall's own seeds
    // and draws.
    fillSlots();
    const std::vector<float> before = tops();
    services.random.log.clear();
    services.random.fallback = 0.99999994F;  // the largest draw below 1
    ticks(1);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        // At extreme the range of 43 gives a raw step of 42; slot 4 then falls 42 * 1.3 = 54.6,
        // cut to 54.
        EXPECT_EQ(tops()[i] - before[i], c.largest[i]);
    }
    EXPECT_EQ(services.random.seeds(), c.reseeds);
    int inPlay = 0;
    for (float step : c.largest) {
        inPlay += step > 0 ? 1 : 0;
    }
    EXPECT_EQ(services.random.draws(), inPlay);
    // rakka keeps the raw step of the last draw, before the group's factor: 42 at extreme,
    // although slot 9 fell 67.
    EXPECT_EQ(st().rakka, st().hayasa - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FallTest,
    ::testing::Values(FallCase{"practice", 0, {14, 14, 0, 0, 0, 0, 0, 0, 0}, 1},
                      FallCase{"normal", 1, {24, 24, 24, 0, 0, 0, 0, 0, 0}, 1},
                      FallCase{"nightmare", 2, {34, 34, 34, 44, 44, 0, 0, 0, 0}, 2},
                      FallCase{"hell", 3, {37, 37, 37, 48, 48, 51, 51, 0, 0}, 3},
                      FallCase{"extreme", 4, {42, 42, 42, 54, 54, 58, 58, 67, 67}, 4}),
    velmo::test::kByLabel);

TEST_F(TickTest, FallDrawsAreTakenInSlotOrderWithReseedsBetweenGroups) {
    load();
    f().exstart.setVisible(true);
    services.random.fallback = 0.5F;
    f().exstart.click();
    fillSlots();
    const std::vector<float> before = tops();
    services.random.log.clear();
    // k = 1 .. 9 for slots 1 .. 9 at range 43.
    for (int k = 1; k <= 9; ++k) {
        // The raw steps differ from slot to slot, so a swapped draw would show. Slot 4 gets 16 and
        // falls 16 * 1.3 = 20.8, cut to 20.
        services.random.script({drawFor(k * 4, 43)});
    }
    ticks(1);
    const std::vector<float> expectedSteps = {4, 8, 12, 20, 26, 33, 39, 51, 57};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(tops()[i] - before[i], expectedSteps[i]);
    }
    EXPECT_EQ(services.random.log,
              (std::vector<std::string>{"seed", "draw", "draw", "draw", "seed", "draw", "draw",
                                        "seed", "draw", "draw", "seed", "draw", "draw"}));
}

TEST_F(TickTest, EmptySlotsInPlayAreRefilledBeforeTheyFall) {
    load();
    services.random.fallback = 0.5F;
    f().menuBar.normal.click();
    // Slot 3 was never spawned: the first tick fills it from -900.
    EXPECT_EQ(slot(3).caption(), u"");
    slot(2).setCaption(u"");
    services.random.log.clear();
    // Scripted draws are used up in order, so both refills must be scripted before the three
    // falls.
    scriptSpawn(2500, 5);                                             // slot 2
    scriptSpawn(7000, 314);                                           // slot 3
    services.random.script({0.0F, drawFor(10, 25), drawFor(3, 25)});  // falls of 1, 2, 3
    ticks(1);
    EXPECT_EQ(slot(2).caption(), u"マリオ");
    EXPECT_EQ(slot(2).left(), 2500);
    EXPECT_EQ(slot(2).top(), -600 + 10);
    EXPECT_EQ(slot(3).caption(), u"高層ビル");
    EXPECT_EQ(slot(3).left(), 7000);
    EXPECT_EQ(slot(3).top(), -900 + 3);
    // A refill seeds and draws twice, for the left and for the word. The fall then seeds once for
    // slots 1 to 3 and draws once per slot.
    EXPECT_EQ(services.random.log,
              (std::vector<std::string>{"seed", "draw", "seed", "draw", "seed", "draw", "seed",
                                        "draw", "seed", "draw", "draw", "draw"}));
}

TEST_F(TickTest, EmptyWordDrawIsSpawnedAgainNextTick) {
    load();
    services.random.fallback = 0.5F;
    f().menuBar.practice.click();
    slot(1).setCaption(u"");
    scriptSpawn(2000, 0);  // the empty entry
    // Zero steps for the two slots of practice, so the top of -400 below is slot 1's spawn height.
    services.random.script({0.0F, 0.0F});
    ticks(1);
    EXPECT_EQ(slot(1).caption(), u"");
    EXPECT_EQ(slot(1).top(), -400);
    // bangou is the table index of the drawn word. Entry 0 is empty, so the slot still counts as
    // empty at the next tick and is spawned again.
    EXPECT_EQ(st().bangou, 0);
    scriptSpawn(8199, 9);
    ticks(1);
    EXPECT_EQ(slot(1).caption(), u"綿棒");
    EXPECT_EQ(slot(1).left(), 8199);
    EXPECT_EQ(st().yoko, 8199);
}

// Draws just below 1 must give the last valid values, left 8199 and word 314, and not round up to
// 8200 or 315.
TEST_F(TickTest, SpawnDrawsNearOneStayInRange) {
    load();
    services.random.fallback = 0.99999994F;
    f().menuBar.practice.click();
    EXPECT_EQ(slot(1).left(), 8199);
    EXPECT_EQ(slot(1).caption(), u"高層ビル");
    EXPECT_EQ(st().bangou, 314);
}

// A slot placed at `top` before a tick in which nothing falls.
struct LineCase {
    float top;
    // A top exactly on a line has reached it: 6000 beeps once and 8040 twice, while 5999 is
    // silent.
    int beeps;
    bool gameOver;
};

// LineCase has no label, so GoogleTest finds this overload by argument-dependent lookup and shows
// the case by its top.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "Top " << c.top;
}

class LineTest : public PlayTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, WarningAndGameOverLines) {
    const LineCase& c = GetParam();
    load();
    f().menuBar.hell.click();
    fillSlots();
    slot(6).setTop(c.top);  // a slot of the red group
    // Draws of 0 give steps of 0, so slot 6 is tested at exactly the given top.
    services.random.fallback = 0.0F;
    ticks(1);
    EXPECT_EQ(services.beeper.beeps, c.beeps);
    EXPECT_EQ(f().gameover.visible(), c.gameOver);
    EXPECT_EQ(f().shori.enabled(), !c.gameOver);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest,
                         ::testing::Values(LineCase{5999, 0, false}, LineCase{6000, 1, false},
                                           LineCase{8039, 1, false},
                                           LineCase{8040, 2, true},  // warning + game over
                                           LineCase{9000, 2, true}));

TEST_F(TickTest, WarningBeepsOnEveryTickWhileAWordIsLow) {
    load();
    f().menuBar.practice.click();
    fillSlots();
    // Between the two lines, so each tick warns and none ends the game.
    slot(2).setTop(7000);
    services.random.fallback = 0.0F;
    ticks(7);
    EXPECT_EQ(services.beeper.beeps, 7);
}

// Practice moves only slots 1 and 2, so slot 9 stays at 8040 and ends the game by its position
// alone.
TEST_F(TickTest, SlotsOutsideTheLevelAreReadForTheLines) {
    load();
    f().menuBar.practice.click();
    fillSlots();
    slot(9).setTop(8040);  // not in play at practice, but read all the same
    ticks(1);
    EXPECT_TRUE(f().gameover.visible());
}

TEST_F(TickTest, GameOverSequence) {
    load();
    services.random.fallback = 0.5F;
    f().menuBar.night.click();
    f().jiki.setText(u"途中");
    // Timer1 has a period of 1000 ms, so it fires once here and byou becomes 1.
    ticks(130);                 // 1.3 s
    // The slot reaches the line only through this tick's fall, so the line test has to run after
    // the fall.
    slot(4).setTop(8040 - 22);  // k 17 at NightMare, times 1.3 = 22
    const std::vector<Text> wordsBefore = captions();
    const int beepsBefore = services.beeper.beeps;
    ticks(1);
    EXPECT_EQ(slot(4).top(), 8040);
    EXPECT_EQ(services.beeper.beeps, beepsBefore + 2);
    EXPECT_EQ(f().gameover.caption(), u"ゲームオーバー");
    EXPECT_TRUE(f().gameover.visible());
    EXPECT_EQ(visibility(), std::vector<bool>(9, false));
    // Game over hides the slots but leaves their words in place.
    EXPECT_EQ(captions(), wordsBefore);
    EXPECT_FALSE(f().bomb.visible());
    EXPECT_FALSE(f().time.visible());
    EXPECT_FALSE(f().kigouka.visible());
    EXPECT_EQ(f().jiki.text(), u"");
    EXPECT_TRUE(f().jiki.visible());
    EXPECT_FALSE(f().jiki.enabled());
    EXPECT_FALSE(f().shori.enabled());
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_FALSE(f().Timer2.enabled());
    EXPECT_EQ(st().nokorikazu, 50);
    EXPECT_EQ(f().nokori2.caption(), u"50");
    EXPECT_TRUE(f().nokori.visible());
    EXPECT_FALSE(f().kekka.visible());
    EXPECT_EQ(st().byou, 1);

    // Nothing runs any more; a new level starts from the menu.
    const std::vector<float> frozen = tops();
    // These 3 s would add three to byou if Timer1 still ran.
    ticks(300);
    EXPECT_EQ(tops(), frozen);
    EXPECT_EQ(st().byou, 1);
    f().menuBar.practice.click();
    EXPECT_TRUE(f().shori.enabled());
    EXPECT_FALSE(f().gameover.visible());
}

TEST_F(TickTest, TimeStopKeepsTheGameOverTestButSkipsTheWarning) {
    load();
    f().menuBar.practice.click();
    fillSlots();
    f().window().keyDown(form::kKeyF2, 0);
    slot(1).setTop(8040);
    ticks(1);
    // While time runs, the same top gives two beeps, the warning and the game over.
    EXPECT_EQ(services.beeper.beeps, 1);  // only the game-over beep
    EXPECT_TRUE(f().gameover.visible());
}

}  // namespace
}  // namespace velmo::play::test

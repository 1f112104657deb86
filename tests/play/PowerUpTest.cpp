/*
 * Drives the three power-up keys and the modifier chord of the title screen through the form's
 * window and checks what they change in slots, labels and state. The level tests share a fixture
 * that has already started Normal and run one tick, while the title tests only load the form. A
 * key press acts at once, but emptied slots are refilled by a later tick, so the order of presses
 * and ticks decides what the captions show.
 */
#include <string>
#include <vector>

#include "PlayFixture.h"

namespace velmo::play::test {
namespace {

constexpr form::Colour kWhiteRgb = form::Colour::rgb(255, 255, 255);

class PowerUpTest : public PlayTest {
  protected:
    void SetUp() override {
        load();
        services.random.fallback = 0.5F;
        f().menuBar.normal.click();
        // The tick comes before slot 9 gets its word, so the tests begin with a running level and
        // a caption that Normal's three slots do not cover.
        ticks(1);
        slot(9).setCaption(u"古い単語");  // a word left outside the level
    }
};

TEST_F(PowerUpTest, BombWipesAllNineCaptionsOncePerLevel) {
    const std::vector<float> before = tops();
    f().window().keyDown(form::kKeyF1, form::kShiftMask);  // modifiers do not matter
    EXPECT_EQ(captions(), std::vector<Text>(9, u""));
    EXPECT_EQ(f().window().backColour(), kWhiteRgb);
    EXPECT_FALSE(f().bomb.visible());
    EXPECT_EQ(tops(), before);
    // Wiped words do not count as typed: the count stays at Normal's starting 30.
    EXPECT_EQ(st().nokorikazu, 30);

    // The next tick refills the slots in play from their spawn heights.
    services.random.fallback = 0.0F;
    // The second argument picks the word, so slots 1 to 3 get words 1 to 3 while slots 4 to 9 stay
    // empty.
    scriptSpawn(2000, 1);
    scriptSpawn(2000, 2);
    scriptSpawn(2000, 3);
    ticks(1);
    EXPECT_EQ(captions(), (std::vector<Text>{u"うさぎ", u"こくまろ", u"デジカメ", u"", u"", u"",
                                             u"", u"", u""}));
    EXPECT_EQ(slot(3).top(), -900);

    slot(1).setCaption(u"残る");
    // The bomb is already used in this level, so this press must leave the new caption alone.
    f().window().keyDown(form::kKeyF1, 0);
    EXPECT_EQ(slot(1).caption(), u"残る");
}

TEST_F(PowerUpTest, SymbolsGoIntoAllNineSlotsWithOneReseed) {
    const std::vector<float> before = tops();
    // Cleared so that the log holds the work of F3 alone. drawFor counts from 0, so drawFor(1, 22)
    // gives entry 2, and 0.01 * 22 = 0.22 falls back into entry 1.
    services.random.log.clear();
    // Draws giving symbol entries 1, 2, 6, 10, 11, 12, 22, 21 and 1.
    services.random.script({0.0F, drawFor(1, 22), drawFor(5, 22), drawFor(9, 22), drawFor(10, 22),
                            drawFor(11, 22), 0.99999994F, drawFor(20, 22), 0.01F});
    f().window().keyDown(form::kKeyF3, form::kCtrlMask);
    EXPECT_EQ(captions(),
              (std::vector<Text>{u"！", u"＃", u"｝", u"～", u"￥", u"「", u"＊", u"＋", u"！"}));
    EXPECT_EQ(services.random.log,
              (std::vector<std::string>{"seed", "draw", "draw", "draw", "draw", "draw", "draw",
                                        "draw", "draw", "draw"}));
    EXPECT_FALSE(f().kigouka.visible());
    EXPECT_EQ(tops(), before);
    EXPECT_EQ(visibility(),
              (std::vector<bool>{true, true, true, true, true, true, true, true, true}));

    // A symbol only a slot outside the level holds still counts; the first of
    // two equal symbols goes first.
    f().jiki.setText(u"＊");
    EXPECT_EQ(slot(7).caption(), u"");
    EXPECT_EQ(st().nokorikazu, 29);
    f().jiki.setText(u"！");
    EXPECT_EQ(slot(1).caption(), u"");
    EXPECT_EQ(slot(9).caption(), u"！");

    // A second F3 in the same level must not even reseed.
    services.random.log.clear();
    f().window().keyDown(form::kKeyF3, 0);
    EXPECT_TRUE(services.random.log.empty());
}

TEST_F(PowerUpTest, BombEmptiesTheStartCaption) {
    f().menuBar.night.click();
    EXPECT_EQ(slot(1).caption(), u"スタート！");
    f().window().keyDown(form::kKeyF1, 0);
    EXPECT_EQ(slot(1).caption(), u"");
}

TEST_F(PowerUpTest, BombDuringAStopLeavesTheSlotsEmptyUntilItEnds) {
    f().window().keyDown(form::kKeyF2, 0);
    f().window().keyDown(form::kKeyF1, 0);
    // The 5 seconds fall inside the stop, so no tick refills the slots that the bomb emptied.
    scheduler.advanceBy(5000);
    EXPECT_EQ(captions(), std::vector<Text>(9, u""));
}

TEST_F(PowerUpTest, EveryLevelStartMakesThemAvailableAgain) {
    f().window().keyDown(form::kKeyF1, 0);
    f().window().keyDown(form::kKeyF3, 0);
    f().window().keyDown(form::kKeyF2, 0);
    f().menuBar.practice.click();
    EXPECT_TRUE(f().bomb.visible());
    EXPECT_TRUE(f().time.visible());
    EXPECT_TRUE(f().kigouka.visible());
    f().window().keyDown(form::kKeyF3, 0);
    EXPECT_FALSE(f().kigouka.visible());
}

TEST_F(PowerUpTest, OtherKeysDoNothing) {
    const std::vector<Text> before = captions();
    for (std::int16_t key : {std::int16_t{111}, std::int16_t{115}, std::int16_t{65}}) {
        f().window().keyDown(key, 0);
    }
    EXPECT_EQ(captions(), before);
    EXPECT_TRUE(f().bomb.visible());
    EXPECT_TRUE(f().kigouka.visible());
    // ugoki is kFalse during a time stop, so kTrue shows that none began.
    EXPECT_EQ(st().ugoki, kTrue);
}

using TitleKeysTest = PlayTest;

TEST_F(TitleKeysTest, PowerUpsDoNothingOnTheTitleScreen) {
    // This fixture starts no level, so load() leaves the form on its title screen.
    load();
    f().window().keyDown(form::kKeyF1, 0);
    f().window().keyDown(form::kKeyF3, 0);
    EXPECT_EQ(f().window().backColour(), form::Colour::system(form::SystemColour::WindowText));
    EXPECT_TRUE(services.random.log.empty());
}

TEST_F(TitleKeysTest, ChordOfSeparatePressesRevealsExtremeWithOneBeep) {
    load();
    f().window().keyDown(form::kKeyAlt, form::kAltMask);
    // The mask no longer holds Alt: the earlier press must be remembered for the chord to
    // complete.
    f().window().keyDown(form::kKeyShift, form::kShiftMask);
    EXPECT_FALSE(f().exstart.visible());
    EXPECT_EQ(services.beeper.beeps, 0);
    f().window().keyDown(form::kKeyControl, form::kCtrlMask);
    EXPECT_TRUE(f().exstart.visible());
    EXPECT_EQ(services.beeper.beeps, 1);
    // Every later key on the title screen beeps again.
    f().window().keyDown(65, 0);
    EXPECT_EQ(services.beeper.beeps, 2);
    EXPECT_TRUE(f().exstart.visible());
}

TEST_F(TitleKeysTest, ChordIsIgnoredAfterTheFirstLevelStart) {
    load();
    f().window().keyDown(form::kKeyAlt, form::kAltMask);
    f().window().keyDown(form::kKeyShift, form::kShiftMask);
    f().menuBar.practice.click();
    f().window().keyDown(form::kKeyControl, form::kCtrlMask);
    EXPECT_EQ(st().ctrlflag, kFalse);
    EXPECT_FALSE(f().exstart.visible());
    EXPECT_EQ(services.beeper.beeps, 0);
}

TEST_F(TitleKeysTest, ModifiersHeldWithOtherKeysCount) {
    load();
    f().window().keyDown(78, form::kCtrlMask | form::kShiftMask);  // a menu shortcut with Shift
    EXPECT_EQ(st().ctrlflag, kTrue);
    EXPECT_EQ(st().shiftflag, kTrue);
    EXPECT_EQ(st().altflag, kFalse);
    // Ctrl and Shift are already remembered from the masks of the press before, so Alt completes
    // the chord.
    f().window().keyDown(form::kKeyAlt, form::kAltMask | form::kCtrlMask);
    EXPECT_TRUE(f().exstart.visible());
    EXPECT_EQ(services.beeper.beeps, 1);
}

}  // namespace
}  // namespace velmo::play::test

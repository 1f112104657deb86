#include <string>
#include <vector>

#include "PlayFixture.h"

namespace velmo::play::test {
namespace {

constexpr form::Colour kWhiteRgb = form::Colour::rgb(255, 255, 255);
constexpr form::Colour kBlackRgb = form::Colour::rgb(0, 0, 0);

class ClockTest : public PlayTest {
  protected:
    void SetUp() override {
        load();
        services.random.fallback = 0.0F;  // words stay where they are
        f().menuBar.night.click();        // "スタート！" stands in slot 1
    }
};

TEST_F(ClockTest, CountsCompletedSecondsOnly) {
    scheduler.advanceBy(999);
    EXPECT_EQ(st().byou, 0);
    scheduler.advanceBy(1);
    EXPECT_EQ(st().byou, 1);
    scheduler.advanceBy(24700);
    EXPECT_EQ(st().byou, 25);
}

TEST_F(ClockTest, LevelClearedAfter25Point7SecondsReports25) {
    st().nokorikazu = 1;
    scheduler.advanceBy(25700);
    f().jiki.setText(u"スタート！");
    ticks(1);
    EXPECT_EQ(f().kekkaT.caption(), u"25");
    EXPECT_FALSE(f().Timer1.enabled());
    scheduler.advanceBy(5000);
    EXPECT_EQ(st().byou, 25);  // the results screen does not count
}

TEST_F(ClockTest, StopsAt32767) {
    st().byou = 32765;
    scheduler.advanceBy(5000);
    EXPECT_EQ(st().byou, 32767);
}

TEST_F(ClockTest, TimeStopLastsTenTicksCountedFromTheKeyPress) {
    scheduler.advanceBy(700);  // F2 0.3 s before the first clock tick
    const std::vector<float> before = tops();
    f().window().keyDown(form::kKeyF2, 0);
    EXPECT_EQ(st().ugoki, kFalse);
    EXPECT_TRUE(f().time.visible());

    scheduler.advanceBy(300);  // t = 1000: first tick of the stop
    EXPECT_EQ(st().teishi, 1);
    // Typing during the stop clears words and counts down.
    f().jiki.setText(u"スタート！");
    EXPECT_EQ(st().nokorikazu, 49);
    EXPECT_EQ(slot(1).caption(), u"");

    scheduler.advanceBy(8999);  // t = 9999: nine ticks of the stop
    EXPECT_EQ(st().teishi, 9);
    EXPECT_EQ(st().ugoki, kFalse);
    EXPECT_EQ(tops(), before);          // nothing moved
    EXPECT_EQ(slot(1).caption(), u"");  // not refilled during the stop
    EXPECT_TRUE(f().time.visible());
    // A second F2 during the stop changes nothing.
    f().window().keyDown(form::kKeyF2, 0);
    EXPECT_EQ(st().teishi, 9);

    scheduler.advanceBy(1);  // t = 10000: the tenth tick ends the stop
    EXPECT_EQ(st().ugoki, kTrue);
    EXPECT_EQ(st().teishi, 0);
    EXPECT_FALSE(f().time.visible());
    EXPECT_EQ(st().byou, 10);

    // Words fall again and the slot is refilled; F2 is gone for the level.
    scriptSpawn(2345, 77);
    services.random.fallback = 0.5F;
    ticks(1);
    EXPECT_EQ(slot(1).caption(), u"オリエンテーション");
    EXPECT_EQ(slot(1).top(), -400 + 17);
    f().window().keyDown(form::kKeyF2, 0);
    EXPECT_EQ(st().ugoki, kTrue);
}

TEST_F(ClockTest, LevelEndedInAStopLeavesTheNextLevelAFullStop) {
    f().window().keyDown(form::kKeyF2, 0);
    scheduler.advanceBy(3000);
    st().nokorikazu = 0;
    ticks(1);
    EXPECT_EQ(st().ugoki, kFalse);
    EXPECT_FALSE(f().time.visible());

    f().menuBar.practice.click();
    EXPECT_EQ(st().ugoki, kTrue);
    EXPECT_EQ(st().teishi, 0);
    f().window().keyDown(form::kKeyF2, 0);
    scheduler.advanceBy(9000);
    EXPECT_EQ(st().ugoki, kFalse);
    scheduler.advanceBy(1000);
    EXPECT_EQ(st().ugoki, kTrue);
}

TEST_F(ClockTest, FlashLastsUntilTheNextClockTick) {
    scheduler.advanceBy(990);
    f().window().keyDown(form::kKeyF1, 0);
    EXPECT_EQ(f().window().backColour(), kWhiteRgb);
    scheduler.advanceBy(9);
    EXPECT_EQ(f().window().backColour(), kWhiteRgb);
    scheduler.advanceBy(1);
    EXPECT_EQ(f().window().backColour(), kBlackRgb);
}

TEST_F(ClockTest, OnlyExactWhiteIsTurnedBlack) {
    f().window().setBackColour(form::Colour::rgb(255, 255, 254));
    scheduler.advanceBy(1000);
    EXPECT_EQ(f().window().backColour(), form::Colour::rgb(255, 255, 254));
    f().window().setBackColour(form::Colour::system(form::SystemColour::WindowText));
    scheduler.advanceBy(1000);
    EXPECT_EQ(f().window().backColour(), form::Colour::system(form::SystemColour::WindowText));
}

TEST_F(ClockTest, WithoutMusicTheClockNeverTouchesTheDevice) {
    scheduler.advanceBy(5000);
    EXPECT_TRUE(services.mci.commands.empty());
}

TEST_F(ClockTest, TitleScreenClockStandsStill) {
    form::Scheduler other;
    Form1 fresh(runtime, other);
    fresh.window().load();
    other.advanceBy(5000);
    EXPECT_EQ(fresh.state.byou, 0);
    EXPECT_FALSE(fresh.Timer1.enabled());
}

}  // namespace
}  // namespace velmo::play::test

#include <string>
#include <vector>

#include "PlayFixture.h"

namespace velmo::play::test {
namespace {

using AnimationTest = PlayTest;

struct TitleFrame {
    int tick;
    float norstart;
    float marestart;
    float hellstart;
};

TEST_F(AnimationTest, TitleLabelsSlideInOneAfterAnother) {
    load();
    const std::vector<TitleFrame> frames = {
        {1, 12300, 13000, 13000}, {7, 8100, 13000, 13000},  {8, 7400, 12300, 13000},
        {10, 6000, 10900, 13000}, {11, 5300, 10200, 12300}, {13, 3900, 8800, 10900},
        {14, 3900, 8100, 10200},  {20, 3900, 3900, 6000},   {22, 3900, 3900, 4600},
        {23, 3900, 3900, 3900},   {60, 3900, 3900, 3900},
    };
    int at = 0;
    for (const TitleFrame& frame : frames) {
        ticks(frame.tick - at);
        at = frame.tick;
        SCOPED_TRACE(frame.tick);
        EXPECT_EQ(f().norstart.left(), frame.norstart);
        EXPECT_EQ(f().marestart.left(), frame.marestart);
        EXPECT_EQ(f().hellstart.left(), frame.hellstart);
    }
    EXPECT_FALSE(f().ouen.visible());
    EXPECT_EQ(f().ouen.left(), 2160);  // the banner waits: no level yet
    // Only the Left moves.
    EXPECT_EQ(f().norstart.top(), 4560);
    EXPECT_EQ(f().hellstart.top(), 6720);
}

TEST_F(AnimationTest, ClickingASlidingLabelStartsItsLevel) {
    load();
    ticks(5);
    f().norstart.click();
    EXPECT_EQ(st().nanido, 1);
    EXPECT_FALSE(f().norstart.visible());
    // The hidden labels go on to their rest position.
    ticks(30);
    EXPECT_EQ(f().norstart.left(), 3900);
    EXPECT_EQ(f().hellstart.left(), 3900);
}

class BannerTest : public PlayTest {
  protected:
    void SetUp() override {
        load();
        services.random.fallback = 0.0F;  // nothing falls
        f().menuBar.hell.click();
    }
};

TEST_F(BannerTest, WaitsWhileMoreThanTenWordsAreLeft) {
    st().nokorikazu = 11;
    ticks(20);
    EXPECT_EQ(f().ouen.left(), 13000);
    EXPECT_FALSE(f().ouen.visible());
}

TEST_F(BannerTest, CrossesOnceInThirtyEightMoves) {
    st().nokorikazu = 11;
    slot(2).setCaption(u"ラスト");
    f().jiki.setText(u"ラスト");
    ASSERT_EQ(st().nokorikazu, 10);
    EXPECT_FALSE(f().ouen.visible());

    ticks(1);
    EXPECT_TRUE(f().ouen.visible());
    EXPECT_EQ(f().ouen.left(), 12300);
    ticks(36);
    EXPECT_EQ(f().ouen.left(), -12900);
    EXPECT_TRUE(f().ouen.visible());
    ticks(1);  // the 38th move
    EXPECT_EQ(f().ouen.left(), -13600);
    EXPECT_FALSE(f().ouen.visible());
    ticks(100);
    EXPECT_EQ(f().ouen.left(), -13600);
    EXPECT_FALSE(f().ouen.visible());

    // The next level parks it, still hidden, and it crosses again.
    f().menuBar.practice.click();
    EXPECT_EQ(f().ouen.left(), 13000);
    st().nokorikazu = 3;
    ticks(1);
    EXPECT_EQ(f().ouen.left(), 12300);
    EXPECT_TRUE(f().ouen.visible());
}

TEST_F(BannerTest, StopsMovingWhenTheCountIsZeroOrBelow) {
    st().nokorikazu = 5;
    ticks(3);
    EXPECT_EQ(f().ouen.left(), 13000 - 3 * 700);
    f().shori.setEnabled(false);  // keep the results from running
    st().nokorikazu = 0;
    ticks(3);
    EXPECT_EQ(f().ouen.left(), 13000 - 3 * 700);
    st().nokorikazu = -1;
    ticks(3);
    EXPECT_EQ(f().ouen.left(), 13000 - 3 * 700 - 3 * 700);
}

TEST_F(BannerTest, GameOverFreezesTheBanner) {
    st().nokorikazu = 7;
    ticks(4);
    slot(1).setTop(8040);
    ticks(1);
    EXPECT_TRUE(f().gameover.visible());
    EXPECT_EQ(f().ouen.left(), 13000 - 4 * 700);
    EXPECT_TRUE(f().ouen.visible());
    ticks(20);
    EXPECT_EQ(f().ouen.left(), 13000 - 4 * 700);
}

// The animation timer says it is idle exactly when its next event would
// change nothing, so that the program may sleep through such events: on the
// title as the labels come to rest, and in a level as the banner waits,
// crosses, hides and stays crossed.
TEST_F(AnimationTest, IsIdleExactlyWhenItsEventChangesNothing) {
    load();
    struct Look {
        float nor, mare, hell, ouen;
        bool shown;
        bool operator==(const Look&) const = default;
    };
    const auto look = [this] {
        return Look{f().norstart.left(), f().marestart.left(), f().hellstart.left(),
                    f().ouen.left(), f().ouen.visible()};
    };
    int idleTicks = 0;
    const auto step = [&](int tick) {
        SCOPED_TRACE(tick);
        const bool idle = f().Timer2.idle();
        const Look before = look();
        ticks(1);
        EXPECT_EQ(idle, look() == before);
        idleTicks += idle ? 1 : 0;
    };
    for (int tick = 0; tick < 40; ++tick) {
        step(tick);
    }
    EXPECT_EQ(idleTicks, 40 - 23);  // the title labels move in ticks 1 to 23

    services.random.fallback = 0.0F;
    f().menuBar.hell.click();
    st().nokorikazu = 11;
    idleTicks = 0;
    for (int tick = 0; tick < 10; ++tick) {
        step(tick);
    }
    EXPECT_EQ(idleTicks, 10);
    st().nokorikazu = 10;
    for (int tick = 0; tick < 50; ++tick) {
        step(tick);
    }
    EXPECT_EQ(idleTicks, 10 + 50 - 38);  // 38 moves, the last one hides it
    st().nokorikazu = 0;
    f().menuBar.practice.click();  // parked again, still hidden
    EXPECT_TRUE(f().Timer2.idle());
}

}  // namespace
}  // namespace velmo::play::test

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form/Scheduler.h"

namespace velmo {
namespace {

// Three timers shaped like the game's: a 10 ms tick, a 1 s clock and a 10 ms
// animation, each logging "name@time" when it fires.
struct Fixture : ::testing::Test {
    form::Timer tick{"tick", 10, false};
    form::Timer clock{"clock", 1000, false};
    form::Timer anim{"anim", 10, false};
    form::Scheduler scheduler;
    std::vector<std::string> log;

    void SetUp() override {
        for (form::Timer* timer : {&tick, &clock, &anim}) {
            scheduler.add(*timer);
            timer->onTimer = [this, timer] {
                log.push_back(timer->name() + "@" + std::to_string(scheduler.now()));
            };
        }
    }
};

TEST_F(Fixture, FirstEventComesOnePeriodAfterEnabling) {
    scheduler.advanceBy(3);
    tick.setEnabled(true);
    scheduler.advanceBy(12);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@13"}));
    scheduler.advanceBy(1000);
    EXPECT_EQ(log.size(), 101u);
    EXPECT_EQ(log.back(), "tick@1013");
}

TEST_F(Fixture, DisabledTimersNeverFireAndReEnablingRestartsThePeriod) {
    tick.setEnabled(true);
    scheduler.advanceBy(25);  // fires at 10, 20
    tick.setEnabled(false);
    scheduler.advanceBy(100);
    tick.setEnabled(true);  // at 125: next at 135
    scheduler.advanceBy(10);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20", "tick@135"}));
}

TEST_F(Fixture, EnablingAnEnabledTimerKeepsItsPeriod) {
    tick.setEnabled(true);
    scheduler.advanceBy(7);
    tick.setEnabled(true);
    scheduler.advanceBy(3);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10"}));
}

TEST_F(Fixture, SameMillisecondEventsFireInTheOrderTimersWereAdded) {
    anim.setEnabled(true);
    clock.setEnabled(true);
    tick.setEnabled(true);
    scheduler.advanceBy(1000);
    // At 1000 all three are due: tick, then clock, then anim.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(log.end() - 3, log.end())),
              (std::vector<std::string>{"tick@1000", "clock@1000", "anim@1000"}));
}

TEST_F(Fixture, AHandlerThatDisablesAnotherTimerDueNowStopsIt) {
    tick.setEnabled(true);
    anim.setEnabled(true);
    tick.onTimer = [this] {
        log.push_back("tick@" + std::to_string(scheduler.now()));
        anim.setEnabled(false);
    };
    scheduler.advanceBy(10);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10"}));
}

TEST_F(Fixture, AHandlerCannotAdvanceTimeFromInside) {
    tick.setEnabled(true);
    tick.onTimer = [this] {
        log.push_back("tick@" + std::to_string(scheduler.now()));
        scheduler.advanceBy(1000);  // ignored: events never nest
    };
    scheduler.advanceBy(20);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20"}));
    EXPECT_EQ(scheduler.now(), 20);
}

TEST_F(Fixture, BacklogBeyondTheLimitIsDroppedForEveryTimerAlike) {
    tick.setEnabled(true);
    clock.setEnabled(true);
    scheduler.advanceTo(5000, 100);  // a stall of five seconds
    // Only the last 100 ms are played: ten ticks, and no clock tick since the
    // clock's phase moved with the skipped time.
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front(), "tick@4910");
    EXPECT_EQ(scheduler.nextDue(), 5010);
    while (scheduler.now() < 6000) {  // back to normal: small steps, nothing dropped
        scheduler.advanceTo(scheduler.now() + 10, 100);
    }
    EXPECT_EQ(log.back(), "tick@6000");
    EXPECT_NE(std::find(log.begin(), log.end(), "clock@5900"), log.end());
}

TEST_F(Fixture, NextDueIsTheEarliestEnabledTimer) {
    EXPECT_FALSE(scheduler.nextDue().has_value());
    clock.setEnabled(true);
    tick.setEnabled(true);
    EXPECT_EQ(scheduler.nextDue(), 10);
}

}  // namespace
}  // namespace velmo

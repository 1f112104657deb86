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
    // Only the last 100 ms are played: the tick due at 10 comes 100 ms late,
    // at 4900, then ten more; no clock tick, since the clock's phase moved
    // with the skipped time.
    EXPECT_EQ(log.size(), 11u);
    EXPECT_EQ(log.front(), "tick@4900");
    EXPECT_EQ(scheduler.nextDue(), 5010);
    while (scheduler.now() < 6000) {  // back to normal: small steps, nothing dropped
        scheduler.advanceTo(scheduler.now() + 10, 100);
    }
    EXPECT_EQ(log.back(), "tick@6000");
    EXPECT_NE(std::find(log.begin(), log.end(), "clock@5890"), log.end());
}

TEST_F(Fixture, ATimeLineLeftStandingWhileNothingIsDueDropsNothing) {
    // The owner sleeps while nothing is due and wakes at the clock's 1000.
    clock.setEnabled(true);
    scheduler.advanceTo(1000, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"clock@1000"}));
}

TEST_F(Fixture, OutsideTheEventsAnEnabledTimerCountsFromTheClock) {
    std::int64_t realMs = 0;
    int wakeChanges = 0;
    scheduler.setClock([&] { return realMs; });
    scheduler.onWakeChanged = [&] { ++wakeChanges; };
    scheduler.advanceTo(100);
    realMs = 60000;         // a minute with nothing due: the time line stood at 100
    tick.setEnabled(true);  // a click
    EXPECT_EQ(scheduler.nextWake(), 60010);
    EXPECT_EQ(wakeChanges, 1);
    scheduler.advanceTo(60020, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@60010", "tick@60020"}));

    // Inside an event the event's own time counts, and the owner plans its
    // next wake-up after the events anyway.
    tick.onTimer = [&] { clock.setEnabled(true); };
    realMs = 99999;
    scheduler.advanceTo(60030);
    EXPECT_EQ(scheduler.nextWake(), 60040);
    EXPECT_EQ(wakeChanges, 1);
    tick.setEnabled(false);
    EXPECT_EQ(scheduler.nextWake(), 61030);
    clock.setEnabled(false);
    EXPECT_EQ(wakeChanges, 3);
    EXPECT_FALSE(scheduler.nextWake().has_value());
}

TEST_F(Fixture, AnIdleTimerIsNoReasonToWakeAndKeepsItsPeriod) {
    // The animation has nothing to do while `busy` is false.
    bool busy = false;
    int moves = 0;
    anim.idle = [&] { return !busy; };
    anim.onTimer = [&] {
        log.push_back("anim@" + std::to_string(scheduler.now()));
        moves += busy ? 1 : 0;
    };
    anim.setEnabled(true);
    clock.setEnabled(true);
    EXPECT_EQ(scheduler.nextDue(), 10);
    EXPECT_EQ(scheduler.nextWake(), 1000);
    // A long sleep replays none of its events, and the clock's is on time.
    clock.onTimer = [&] {
        log.push_back("clock@" + std::to_string(scheduler.now()));
        busy = true;  // the clock's event gives the animation work
    };
    scheduler.advanceTo(1000, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"clock@1000", "anim@1000"}));
    EXPECT_EQ(scheduler.nextWake(), 1010);
    scheduler.advanceTo(1030, 100);
    EXPECT_EQ(log.back(), "anim@1030");
    EXPECT_EQ(moves, 4);

    // Idle again: for an hour an owner that sleeps until each next wake-up
    // wakes only for the clock, and the animation's events are left out.
    busy = false;
    clock.onTimer = [&] { log.push_back("clock@" + std::to_string(scheduler.now())); };
    log.clear();
    int wakeUps = 0;
    for (auto wake = scheduler.nextWake(); *wake <= 3601030; wake = scheduler.nextWake()) {
        scheduler.advanceTo(*wake, 100);
        ++wakeUps;
    }
    scheduler.advanceTo(3601030, 100);
    EXPECT_EQ(wakeUps, 3600);
    EXPECT_EQ(log.size(), 3600u);  // the clock's, each on the second
    EXPECT_EQ(log.back(), "clock@3601000");
    EXPECT_EQ(scheduler.nextDue(), 3601040);  // the animation's period kept
}

TEST_F(Fixture, NextDueIsTheEarliestEnabledTimer) {
    EXPECT_FALSE(scheduler.nextDue().has_value());
    clock.setEnabled(true);
    tick.setEnabled(true);
    EXPECT_EQ(scheduler.nextDue(), 10);
}

}  // namespace
}  // namespace velmo

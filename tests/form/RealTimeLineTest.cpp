#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "form/RealTimeLine.h"

namespace velmo::form {
namespace {

constexpr std::int64_t kMs = 1'000'000;  // of the virtual clock's nanoseconds

// The game's three timers on a line driven by a virtual clock that starts
// far from zero, as a monotonic clock does. Each event logs "name@time".
struct Line : ::testing::Test {
    Timer tick{"tick", 10, false};
    Timer clock{"clock", 1000, false};
    Timer anim{"anim", 10, false};
    Scheduler scheduler;
    std::int64_t nowNs = 7'777 * kMs + 123;
    std::vector<std::string> log;
    int replans = 0;
    std::optional<RealTimeLine> line;

    void SetUp() override {
        for (Timer* timer : {&tick, &clock, &anim}) {
            scheduler.add(*timer);
            timer->onTimer = [this, timer] {
                log.push_back(timer->name() + "@" + std::to_string(scheduler.now()));
            };
        }
        line.emplace(scheduler, [this] { return nowNs; });
        line->onReplan = [this] { ++replans; };
    }

    // Moves the clock on and wakes the line, as a driver's timer would.
    void wakeAfter(std::int64_t ns) {
        nowNs += ns;
        line->advance();
    }
};

TEST_F(Line, SleepsWhileNothingIsDueAndCountsAClickedTimerFromTheClick) {
    line->start();
    EXPECT_EQ(replans, 1);
    EXPECT_EQ(line->waitMs(), std::nullopt);  // the title at rest: no wake-up at all

    nowNs += 5'000 * kMs + kMs / 2;  // five seconds pass with no wake-up
    tick.setEnabled(true);           // a click starts a level
    EXPECT_EQ(replans, 2);
    EXPECT_EQ(line->waitMs(), 10);

    wakeAfter(10 * kMs);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@5010"}));
    EXPECT_EQ(line->waitMs(), 10);
}

TEST_F(Line, WakesNoEarlierThanTheNextEventAndLosesNothingToLateWakeUps) {
    tick.setEnabled(true);
    line->start();
    nowNs += 3 * kMs + kMs / 2;
    EXPECT_EQ(line->waitMs(), 7);  // 6.5 ms, rounded up
    wakeAfter(kMs / 2);
    EXPECT_TRUE(log.empty());
    wakeAfter(6 * kMs);  // exactly at 10 ms
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10"}));
    EXPECT_EQ(line->waitMs(), 10);

    wakeAfter(57 * kMs);  // a late wake-up raises every tick due by then
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20", "tick@30", "tick@40", "tick@50",
                                             "tick@60"}));
    EXPECT_EQ(line->waitMs(), 3);
    nowNs += 20 * kMs;
    EXPECT_EQ(line->waitMs(), 0);  // overdue: wake at once
}

TEST_F(Line, DropsABacklogOfMoreThanATenthOfASecond) {
    tick.setEnabled(true);
    clock.setEnabled(true);
    line->start();
    wakeAfter(3'000 * kMs);  // the process stalled for three seconds
    // The first event due came 100 ms late; the time before that is lost
    // for both timers alike.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "tick@2900");
    EXPECT_EQ(log.back(), "tick@3000");
    EXPECT_EQ(scheduler.now(), 3'000);
    EXPECT_EQ(line->waitMs(), 10);

    log.clear();
    for (int i = 0; i < 89; ++i) {
        wakeAfter(10 * kMs);
    }
    // The seconds clock lost the same 2890 ms as the tick.
    EXPECT_EQ(log.back(), "clock@3890");
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick@3890"), 1);
}

TEST_F(Line, AHeldLineRaisesNothingAndResumesWhereItStood) {
    tick.setEnabled(true);
    line->start();
    wakeAfter(14 * kMs);
    ASSERT_EQ(log, (std::vector<std::string>{"tick@10"}));
    const int before = replans;

    line->hold();  // a message box opens
    line->hold();  // and another inside it
    EXPECT_EQ(replans, before + 1);
    EXPECT_TRUE(line->held());
    EXPECT_EQ(line->waitMs(), std::nullopt);
    wakeAfter(60'000 * kMs);
    anim.setEnabled(true);  // a click beneath the box counts from where the line stands
    line->release();
    EXPECT_EQ(line->waitMs(), std::nullopt);  // still held once
    wakeAfter(60'000 * kMs);
    EXPECT_EQ(log.size(), 1U);

    line->release();
    EXPECT_EQ(replans, before + 2);
    EXPECT_EQ(line->waitMs(), 6);  // the tick due at 20, six ms on
    wakeAfter(10 * kMs);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20", "anim@24"}));
    EXPECT_EQ(scheduler.now(), 24);
}

TEST_F(Line, SleepsWhileTheOnlyTimersDueAreIdle) {
    bool quiet = true;
    anim.idle = [&] { return quiet; };
    anim.setEnabled(true);
    line->start();
    EXPECT_EQ(line->waitMs(), std::nullopt);
    wakeAfter(500 * kMs);
    EXPECT_TRUE(log.empty());

    quiet = false;  // something to animate: the game says so by enabling a timer
    clock.setEnabled(true);
    EXPECT_EQ(line->waitMs(), 10);
}

TEST_F(Line, AStoppedLineRaisesNothingAndNeedsNoWakeUps) {
    tick.setEnabled(true);
    line->start();
    wakeAfter(10 * kMs);
    line->stop();
    const int before = replans;
    wakeAfter(100 * kMs);
    EXPECT_EQ(log.size(), 1U);
    EXPECT_EQ(line->waitMs(), std::nullopt);
    clock.setEnabled(true);  // enabling while stopped asks for no wake-up
    EXPECT_EQ(replans, before);

    line->start();  // time resumes from where the line stopped
    wakeAfter(10 * kMs);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10", "tick@20"}));
}

TEST_F(Line, LeavesTheSchedulerAsItFoundIt) {
    line.reset();
    EXPECT_FALSE(static_cast<bool>(scheduler.onWakeChanged));
    tick.setEnabled(true);  // no clock: counted from the time line's own time
    scheduler.advanceBy(10);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@10"}));
}

}  // namespace
}  // namespace velmo::form

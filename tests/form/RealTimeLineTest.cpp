#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "form/RealTimeLine.h"
#include "support/NamedCases.h"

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

// Frames at the display's pace: a driver that sleeps exactly as long as
// the line asks, over one second of the game's 10 ms tick.
struct PaceCase {
    const char* label;
    double framesPerSecond;  // as the platform reports it; 0: unknown
    int frames;              // wake-ups that raised ticks, give or take one
    std::int64_t maxLateNs;  // the latest a tick is raised behind its due time
};

using test::PrintTo;

class Pacing : public Line, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pacing, WakesAtMostOncePerRefreshAndRaisesEveryTick) {
    const PaceCase& c = GetParam();
    std::vector<std::int64_t> lateNs;  // of each tick
    tick.onTimer = [&] { lateNs.push_back(nowNs - 7'777 * kMs - 123 - scheduler.now() * kMs); };
    line->setFrameRate(c.framesPerSecond);
    tick.setEnabled(true);
    line->start();
    std::vector<std::int64_t> frames;  // clock times of the wake-ups that raised ticks
    while (lateNs.size() < 100) {
        const auto wait = line->waitMs();
        ASSERT_TRUE(wait.has_value());
        const std::size_t before = lateNs.size();
        wakeAfter(*wait * kMs);
        if (lateNs.size() > before) {
            frames.push_back(nowNs);
        }
    }
    EXPECT_EQ(static_cast<std::int64_t>(lateNs.size()), scheduler.now() / 10)
        << "every tick due raised, once";
    EXPECT_NEAR(static_cast<double>(frames.size()), c.frames, 1.0);
    const double frameNs = 1e9 / (c.framesPerSecond > 0 ? c.framesPerSecond : 100.0);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(static_cast<double>(frames[i] - frames[i - 1]), frameNs - 1e6) << i;
    }
    EXPECT_LE(*std::max_element(lateNs.begin(), lateNs.end()), c.maxLateNs);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Pacing,
    ::testing::Values(PaceCase{"unknown rate: every tick at its time", 0.0, 100, 0},
                      PaceCase{"100 Hz: every tick at its time", 100.0, 100, 0},
                      PaceCase{"144 Hz: the ticks set the pace", 144.0, 100, 0},
                      PaceCase{"60 Hz", 60.0, 60, 17 * kMs},
                      PaceCase{"59.94 Hz", 59.94, 60, 17 * kMs},
                      PaceCase{"50 Hz: every other tick", 50.0, 50, 10 * kMs},
                      PaceCase{"30 Hz", 30.0, 30, 34 * kMs}),
    test::kByLabel);

TEST_F(Line, ALateWakeUpDelaysNoWakeUpAfterIt) {
    line->setFrameRate(50.0);
    tick.setEnabled(true);
    line->start();
    std::vector<std::int64_t> wakes;  // on the time line, ms
    for (int i = 0; i < 8; ++i) {
        wakeAfter(*line->waitMs() * kMs + (i == 2 ? 9 * kMs : 0));  // the third comes 9 ms late
        wakes.push_back(scheduler.now());
    }
    // Planned at 10, 30, 50, 70 ...: a refresh apart from the plan, not from
    // the late wake-up at 59.
    EXPECT_EQ(wakes, (std::vector<std::int64_t>{10, 30, 59, 70, 90, 110, 130, 150}));
    EXPECT_EQ(log.size(), 15U);  // every tick up to 150
}

TEST_F(Line, AWakeUpForAMessageBeforeTheFrameRaisesNothing) {
    line->setFrameRate(60.0);
    tick.setEnabled(true);
    line->start();
    // Besides the line's own wake-ups, the loop wakes for messages (a paint,
    // the mouse, a screen reader) every 3 ms and advances the line each time.
    std::vector<std::int64_t> frames;  // clock times of the wake-ups that raised ticks
    std::size_t raised = 0;
    for (int i = 0; i < 334; ++i) {
        wakeAfter(3 * kMs);
        if (log.size() > raised) {
            frames.push_back(nowNs);
            raised = log.size();
        }
    }
    EXPECT_NEAR(static_cast<double>(frames.size()), 60.0, 1.0);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 1e9 / 60.0 - 3 * kMs) << i;
    }
    // Held back to the frame, not lost: every tick due a frame ago is raised.
    EXPECT_GE(static_cast<std::int64_t>(log.size()), scheduler.now() / 10 - 2);
    EXPECT_LE(static_cast<std::int64_t>(log.size()), scheduler.now() / 10);
}

}  // namespace
}  // namespace velmo::form

#include "web/FrameDriver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "form/Scheduler.h"
#include "form/Timer.h"

namespace velmo::web {
namespace {

// A 10 ms timer counted on a scheduler that a frame driver moves.
struct Ticking {
    form::Scheduler scheduler;
    form::Timer tick{"tick", 10, true};
    double clockMs = 0;  // the page's clock
    FrameDriver driver{scheduler, [this] { return clockMs; }};
    int ticks = 0;

    Ticking() {
        tick.onTimer = [this] { ++ticks; };
        scheduler.add(tick);
    }
    ~Ticking() { scheduler.remove(tick); }
    Ticking(const Ticking&) = delete;
    Ticking& operator=(const Ticking&) = delete;

    // Frames every `periodMs` from `fromMs` for `spanMs`, each a little early
    // or late as a real display's are; returns the clock after the last one.
    double frames(double fromMs, double spanMs, double periodMs) {
        double now = fromMs;
        for (int i = 1; now < fromMs + spanMs; ++i) {
            now = fromMs + i * periodMs + ((i % 3) - 1) * 0.4;
            frameAt(now);
        }
        return now;
    }

    void frameAt(double ms) {
        clockMs = ms;
        driver.frame();
    }
    void startAt(double ms) {
        clockMs = ms;
        driver.start();
    }
    void releaseAt(double ms) {
        clockMs = ms;
        driver.release();
    }
};

TEST(FrameDriver, HundredTicksASecondWhateverTheRefreshRate) {
    for (const double hertz : {24.0, 30.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE(hertz);
        Ticking game;
        game.startAt(5000.25);
        const double end = game.frames(5000.25, 10'000, 1000.0 / hertz);
        const double seconds = (end - 5000.25) / 1000.0;
        EXPECT_NEAR(game.ticks / seconds, 100.0, 0.5);
    }
}

TEST(FrameDriver, AHiddenTabReplaysAtMostTheBacklogOnReturn) {
    Ticking game;
    game.startAt(0);
    double now = game.frames(0, 1000, 1000.0 / 60);
    const int before = game.ticks;
    // The tab is hidden for five seconds: no frames at all.
    now += 5000;
    game.frameAt(now);
    EXPECT_LE(game.ticks - before, form::RealTimeLine::kMaxBacklogMs / 10 + 1);
    EXPECT_GE(game.ticks - before, form::RealTimeLine::kMaxBacklogMs / 10 - 1);
    // Then the pace is the usual one again.
    const int afterReturn = game.ticks;
    game.frames(now, 2000, 1000.0 / 60);
    EXPECT_NEAR(game.ticks - afterReturn, 200, 2);
}

TEST(FrameDriver, AHoldStopsTheGamesTimeAndReleaseResumesWhereItStood) {
    Ticking game;
    game.startAt(0);
    double now = game.frames(0, 500, 1000.0 / 60);
    const int before = game.ticks;
    const std::int64_t timeLine = game.scheduler.now();
    game.driver.hold();
    game.driver.hold();  // holds nest
    now = game.frames(now, 3000, 1000.0 / 60);
    game.releaseAt(now);
    now = game.frames(now, 200, 1000.0 / 60);
    EXPECT_EQ(game.ticks, before);  // still held once
    game.releaseAt(now);
    game.frameAt(now + 30);
    EXPECT_EQ(game.ticks - before, 3);
    EXPECT_EQ(game.scheduler.now(), timeLine + 30);
}

TEST(FrameDriver, NothingRunsBeforeStartOrAfterStop) {
    Ticking game;
    game.frameAt(1000);
    EXPECT_EQ(game.ticks, 0);
    game.startAt(1000);
    game.frameAt(1100);
    EXPECT_EQ(game.ticks, 10);
    game.driver.stop();
    game.frameAt(1200);
    EXPECT_EQ(game.ticks, 10);
}

}  // namespace
}  // namespace velmo::web

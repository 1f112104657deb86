// The Windows scheduler driver on a clock the test moves: real time becomes
// due events, a stall is clamped, a hold (a modal message box) stops both
// the events and the time line, and nothing wakes the loop while no timer
// with work to do is due.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "form/Scheduler.h"
#include "form/Timer.h"
#include "win32/Win32SchedulerDriver.h"

namespace velmo::win32 {
namespace {

class DriverTest : public ::testing::Test {
  protected:
    DriverTest() : driver(scheduler, [this] { return clockMs * 1'000'000; }) {
        tick.onTimer = [this] { ++ticks; };
        second.onTimer = [this] { ++seconds; };
        scheduler.add(tick);
        scheduler.add(second);
    }
    ~DriverTest() override {
        scheduler.remove(tick);
        scheduler.remove(second);
    }

    // Moves the clock in steps of `stepMs`, polling after each, as the loop
    // does when it wakes.
    void run(std::int64_t ms, std::int64_t stepMs) {
        for (std::int64_t done = 0; done < ms; done += stepMs) {
            clockMs += stepMs;
            driver.poll();
        }
    }

    std::int64_t clockMs = 5000;
    form::Scheduler scheduler;
    form::Timer tick{"shori", 10, true};
    form::Timer second{"Timer1", 1000, true};
    Win32SchedulerDriver driver;
    int ticks = 0;
    int seconds = 0;
};

TEST_F(DriverTest, ElapsedTimeBecomesEventsWhateverTheWakeUps) {
    driver.start();
    // Wake-ups of 1 ms, of the 15.6 ms system timer, and late ones of 47 ms.
    for (const std::int64_t step : {1, 16, 47}) {
        SCOPED_TRACE(step);
        const int before = ticks;
        const std::int64_t elapsed = 2444 / step * step;
        run(elapsed, step);
        // One tick per whole 10 ms elapsed, give or take the one in progress.
        EXPECT_LE(std::abs(ticks - before - elapsed / 10), 1);
    }
    EXPECT_EQ(seconds, (2444 / 1 + 2444 / 16 * 16 + 2444 / 47 * 47) / 1000);
}

TEST_F(DriverTest, AStallIsClampedAndNotReplayed) {
    driver.start();
    clockMs += 5000;  // the process stood still for five seconds
    driver.poll();
    // The first tick comes exactly the backlog limit late, then the ten due
    // within that limit: 100 ms replayed, not five seconds.
    EXPECT_EQ(ticks, form::RealTimeLine::kMaxBacklogMs / 10 + 1);
    EXPECT_EQ(seconds, 0);
    run(1000, 10);
    EXPECT_EQ(seconds, 1);
}

TEST_F(DriverTest, AHoldStopsEventsAndTheTimeLine) {
    driver.start();
    run(500, 10);
    EXPECT_EQ(ticks, 50);
    driver.hold();
    driver.hold();
    run(3000, 10);  // a message box stays open for three seconds
    driver.release();
    run(100, 10);
    EXPECT_EQ(ticks, 50);
    driver.release();
    EXPECT_EQ(driver.waitMs(), 10);
    run(500, 10);
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(seconds, 1);  // the second's period resumed where it stood
    EXPECT_EQ(scheduler.now(), 5000 - 5000 + 1000);
}

TEST_F(DriverTest, WaitsNoLongerThanTheNextDueEvent) {
    driver.start();
    clockMs += 3;
    EXPECT_EQ(driver.waitMs(), 7);
    clockMs += 20;
    EXPECT_EQ(driver.waitMs(), 0);
    driver.stop();
    EXPECT_FALSE(driver.waitMs());
    clockMs += 100;
    driver.poll();
    EXPECT_EQ(ticks, 0);
}

TEST_F(DriverTest, SleepsWhileNoTimerHasWorkToDo) {
    tick.idle = [] { return true; };  // the title screen at rest
    second.setEnabled(false);
    driver.start();
    EXPECT_FALSE(driver.waitMs());
    run(5000, 1000);  // the loop woke for messages only
    EXPECT_EQ(ticks, 0);

    // A click enables a timer: its first period counts from the click, and
    // the loop must wake for it.
    clockMs += 333;
    second.setEnabled(true);
    EXPECT_EQ(driver.waitMs(), 1000);
    run(1000, 10);
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(ticks, 0);

    driver.hold();  // a message box: no wake-ups until it is closed
    EXPECT_FALSE(driver.waitMs());
    driver.release();
    EXPECT_EQ(driver.waitMs(), 1000);
}

}  // namespace
}  // namespace velmo::win32

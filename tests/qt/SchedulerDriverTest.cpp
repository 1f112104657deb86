#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QTest>

#include "form/Scheduler.h"
#include "qt/QtSchedulerDriver.h"

namespace velmo::test {
namespace {

struct Driver : ::testing::Test {
    void SetUp() override {
        scheduler.add(tick);
        tick.onTimer = [this] { ++ticks; };
    }
    // Runs the event loop for about `ms` and returns the real time it took.
    qint64 run(int ms) {
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(ms);
        return clock.elapsed();
    }

    form::Scheduler scheduler;
    form::Timer tick{"tick", 10, true};
    int ticks = 0;
    qt::QtSchedulerDriver driver{scheduler};
};

TEST_F(Driver, RaisesAbout100EventsASecondOfATenMillisecondTimer) {
    driver.start();
    const qint64 elapsed = run(2000);
    driver.stop();
    const double rate = ticks * 1000.0 / static_cast<double>(elapsed);
    std::printf("[ figure ] 10 ms timer: %d events in %lld ms = %.1f a second\n", ticks,
                static_cast<long long>(elapsed), rate);
    // Events follow the elapsed time, never more; a very loose lower bound
    // only catches a driver that does not run.
    EXPECT_LE(ticks, elapsed / 10 + 1);
    EXPECT_GT(rate, 30.0);
    EXPECT_EQ(scheduler.now() / 10, ticks);
}

TEST_F(Driver, AStallReplaysAtMostTheBacklogLimit) {
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> stamps;  // real time of each event
    tick.onTimer = [&] {
        stamps.push_back(clock.elapsed());
        if (stamps.size() == 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            stamps.push_back(-1);  // the stall ends here
        }
    };
    driver.start();
    run(600);
    driver.stop();
    // The events raised at once after the stall, all within a few ms.
    const auto after = std::find(stamps.begin(), stamps.end(), -1);
    ASSERT_NE(after, stamps.end());
    ASSERT_NE(after + 1, stamps.end());
    const qint64 first = *(after + 1);
    const auto burst =
        std::count_if(after + 1, stamps.end(), [&](qint64 stamp) { return stamp - first <= 3; });
    std::printf("[ figure ] after a 400 ms stall: %ld events at once\n", static_cast<long>(burst));
    // 40 events fell due during the stall; only the 100 ms backlog is replayed.
    EXPECT_GE(burst, 5);
    EXPECT_LE(burst, 12);
}

TEST_F(Driver, HeldTimeIsNotCounted) {
    driver.start();
    run(100);
    driver.hold();
    const int heldAt = ticks;
    const std::int64_t timeAt = scheduler.now();
    run(300);
    EXPECT_EQ(ticks, heldAt);
    driver.release();
    run(50);
    driver.stop();
    // The time line resumed where it stood, not 300 ms later.
    EXPECT_LT(scheduler.now() - timeAt, 200);
    EXPECT_GT(ticks, heldAt);
}

TEST_F(Driver, SleepsWhileNothingIsDueAndCountsAClickFromItsRealTime) {
    tick.setEnabled(false);
    driver.start();
    EXPECT_FALSE(driver.waiting());  // no timer: no wake-up planned at all
    run(300);
    // As a menu click would: the first event one period after the click,
    // not a burst for the 300 ms the time line stood still.
    QElapsedTimer sinceClick;
    sinceClick.start();
    qint64 firstAt = -1;
    tick.onTimer = [&] {
        if (++ticks == 1) {
            firstAt = sinceClick.elapsed();
        }
    };
    tick.setEnabled(true);
    EXPECT_TRUE(driver.waiting());
    run(200);
    driver.stop();
    EXPECT_GE(firstAt, 9);
    EXPECT_GT(ticks, 5);
    EXPECT_LE(ticks, 21);
}

TEST_F(Driver, AnIdleTimerPlansNoWakeUp) {
    bool busy = false;
    tick.idle = [&] { return !busy; };
    driver.start();
    EXPECT_FALSE(driver.waiting());
    run(100);
    EXPECT_EQ(ticks, 0);
    // A timer enabled or disabled has the driver plan again, and the
    // idle timer is asked again then.
    form::Timer other{"other", 1000, false};
    scheduler.add(other);
    busy = true;
    other.setEnabled(true);
    run(100);
    driver.stop();
    EXPECT_GT(ticks, 3);
    scheduler.remove(other);
}

TEST_F(Driver, WakesAtMostOncePerRefreshAndStillRaisesEveryTick) {
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> stampsNs;  // real time of each event
    tick.onTimer = [&] {
        ++ticks;
        stampsNs.push_back(clock.nsecsElapsed());
    };
    driver.setFrameRate(25.0);  // a 40 ms refresh: four ticks to a wake-up
    driver.start();
    const qint64 elapsed = run(1000);
    driver.stop();
    // Events raised together share a wake-up: less than a millisecond apart.
    int wakes = stampsNs.empty() ? 0 : 1;
    for (std::size_t i = 1; i < stampsNs.size(); ++i) {
        wakes += stampsNs[i] - stampsNs[i - 1] >= 1'000'000 ? 1 : 0;
    }
    std::printf("[ figure ] 25 Hz refresh: %d events in %d wake-ups over %lld ms\n", ticks, wakes,
                static_cast<long long>(elapsed));
    // Game time still follows real time, tick by tick; a busy machine only
    // makes the wake-ups fewer.
    EXPECT_LE(ticks, scheduler.now() / 10);
    EXPECT_GT(ticks, 30);
    EXPECT_LE(wakes, elapsed / 40 + 2);
    EXPECT_GT(ticks, wakes);
}

}  // namespace
}  // namespace velmo::test

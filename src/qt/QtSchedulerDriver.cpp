/*
 * Feeds elapsed nanoseconds to the time line and turns the wait it reports into one timer, armed
 * again after each timeout and each onReplan call.
 */
#include "qt/QtSchedulerDriver.h"

#include <algorithm>
#include <climits>

namespace velmo::qt {

QtSchedulerDriver::QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent)
    : QObject(parent), form::RealTimeLine(scheduler, [this] { return clock_.nsecsElapsed(); }) {
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QtSchedulerDriver::onTimeout);
    onReplan = [this] { arm(); };
}

void QtSchedulerDriver::onTimeout() {
    advance();
    arm();
}

void QtSchedulerDriver::arm() {
    if (const auto wait = waitMs()) {
        // QTimer takes an int, so longer waits are capped; the early wake-up arms again.
        timer_.start(static_cast<int>(std::min<std::int64_t>(*wait, INT_MAX)));
    } else {
        timer_.stop();
    }
}

}  // namespace velmo::qt

#include "qt/QtSchedulerDriver.h"

#include <algorithm>
#include <climits>

namespace velmo::qt {

QtSchedulerDriver::QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QtSchedulerDriver::onTimeout);
    scheduler_.setClock([this] { return lineNow(); });
    scheduler_.onWakeChanged = [this] {
        if (running_ && holds_ == 0) {
            arm();
        }
    };
}

QtSchedulerDriver::~QtSchedulerDriver() {
    scheduler_.setClock({});
    scheduler_.onWakeChanged = {};
}

std::int64_t QtSchedulerDriver::lineNow() const {
    if (!running_) {
        return scheduler_.now();
    }
    return holds_ > 0 ? heldAtMs_ : std::max(scheduler_.now(), realNow());
}

void QtSchedulerDriver::start() {
    if (running_) {
        return;
    }
    clock_.start();
    baseMs_ = scheduler_.now() - clock_.elapsed();
    heldAtMs_ = scheduler_.now();
    running_ = true;
    if (holds_ == 0) {
        arm();
    }
}

void QtSchedulerDriver::stop() {
    running_ = false;
    timer_.stop();
}

void QtSchedulerDriver::hold() {
    if (holds_ == 0 && running_) {
        heldAtMs_ = lineNow();
    }
    if (holds_++ == 0) {
        timer_.stop();
    }
}

void QtSchedulerDriver::release() {
    if (holds_ == 0 || --holds_ != 0) {
        return;
    }
    if (running_) {
        // The time line resumes where it stood when the hold began.
        baseMs_ = heldAtMs_ - clock_.elapsed();
        arm();
    }
}

void QtSchedulerDriver::onTimeout() {
    if (!running_) {
        return;
    }
    scheduler_.advanceTo(realNow(), kMaxBacklogMs);
    if (holds_ == 0) {
        arm();
    }
}

void QtSchedulerDriver::arm() {
    const auto wake = scheduler_.nextWake();
    if (!wake) {
        timer_.stop();  // nothing is due: sleep until a timer is enabled
        return;
    }
    // Whole milliseconds, rounded up, so that the wake-up never comes before
    // the event is due.
    const std::int64_t waitNs = *wake * 1'000'000 - realNowNs();
    const std::int64_t waitMs =
        std::clamp<std::int64_t>((waitNs + 999'999) / 1'000'000, 0, INT_MAX);
    timer_.start(static_cast<int>(waitMs));
}

}  // namespace velmo::qt

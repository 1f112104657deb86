#include "qt/QtSchedulerDriver.h"

#include <algorithm>

namespace velmo::qt {

QtSchedulerDriver::QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QtSchedulerDriver::onTimeout);
}

void QtSchedulerDriver::start() {
    if (running_) {
        return;
    }
    running_ = true;
    clock_.start();
    rebase();
    if (holds_ == 0) {
        arm();
    }
}

void QtSchedulerDriver::stop() {
    running_ = false;
    timer_.stop();
}

void QtSchedulerDriver::hold() {
    if (holds_++ == 0) {
        timer_.stop();
    }
}

void QtSchedulerDriver::release() {
    if (holds_ == 0 || --holds_ != 0) {
        return;
    }
    if (running_) {
        rebase();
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
    std::int64_t wait = kMaxWaitMs;
    if (const auto due = scheduler_.nextDue()) {
        wait = std::clamp<std::int64_t>(*due - realNow(), 0, kMaxWaitMs);
    }
    timer_.start(static_cast<int>(wait));
}

}  // namespace velmo::qt

#include "web/FrameDriver.h"

#include <cmath>

namespace velmo::web {

void FrameDriver::start(double nowMs) {
    if (running_) {
        return;
    }
    running_ = true;
    rebase(nowMs);
}

void FrameDriver::release(double nowMs) {
    if (holds_ == 0 || --holds_ != 0) {
        return;
    }
    if (running_) {
        rebase(nowMs);
    }
}

void FrameDriver::frame(double nowMs) {
    if (!running_ || holds_ > 0) {
        return;
    }
    scheduler_.advanceTo(timeLineAt(nowMs), kMaxBacklogMs);
}

std::int64_t FrameDriver::timeLineAt(double nowMs) const {
    // Whole milliseconds: an event is due once its millisecond has begun.
    return static_cast<std::int64_t>(std::floor(nowMs - baseMs_));
}

void FrameDriver::rebase(double nowMs) {
    baseMs_ = nowMs - static_cast<double>(scheduler_.now());
}

}  // namespace velmo::web

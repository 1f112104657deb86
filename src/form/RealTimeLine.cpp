#include "form/RealTimeLine.h"

#include <algorithm>
#include <utility>

namespace velmo::form {

RealTimeLine::RealTimeLine(Scheduler& scheduler, Clock clock)
    : scheduler_(scheduler), clock_(std::move(clock)) {
    scheduler_.setClock([this] { return lineNow(); });
    scheduler_.onWakeChanged = [this] {
        if (running_ && holds_ == 0) {
            replan();
        }
    };
}

RealTimeLine::~RealTimeLine() {
    scheduler_.setClock({});
    scheduler_.onWakeChanged = {};
}

std::int64_t RealTimeLine::lineNow() const {
    if (!running_) {
        return scheduler_.now();
    }
    return holds_ > 0 ? heldAtMs_ : std::max(scheduler_.now(), realNowMs());
}

void RealTimeLine::replan() const {
    if (onReplan) {
        onReplan();
    }
}

void RealTimeLine::start() {
    if (running_) {
        return;
    }
    baseNs_ = scheduler_.now() * kNsPerMs - clock_();
    heldAtMs_ = scheduler_.now();
    running_ = true;
    if (holds_ == 0) {
        replan();
    }
}

void RealTimeLine::stop() {
    if (running_) {
        running_ = false;
        replan();
    }
}

void RealTimeLine::hold() {
    if (holds_ == 0 && running_) {
        heldAtMs_ = lineNow();
    }
    if (holds_++ == 0 && running_) {
        replan();
    }
}

void RealTimeLine::release() {
    if (holds_ == 0 || --holds_ != 0) {
        return;
    }
    if (running_) {
        baseNs_ = heldAtMs_ * kNsPerMs - clock_();
        replan();
    }
}

void RealTimeLine::advance() {
    if (running_ && holds_ == 0) {
        scheduler_.advanceTo(realNowMs(), kMaxBacklogMs);
    }
}

std::optional<std::int64_t> RealTimeLine::waitMs() const {
    if (!running_ || holds_ > 0) {
        return std::nullopt;
    }
    const auto wake = scheduler_.nextWake();
    if (!wake) {
        return std::nullopt;
    }
    const std::int64_t waitNs = *wake * kNsPerMs - realNowNs();
    return std::max<std::int64_t>(0, (waitNs + kNsPerMs - 1) / kNsPerMs);
}

}  // namespace velmo::form

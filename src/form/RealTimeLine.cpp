#include "form/RealTimeLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmo::form {

RealTimeLine::RealTimeLine(Scheduler& scheduler, Clock clock)
    : scheduler_(scheduler), clock_(std::move(clock)) {
    setFrameRate(kDefaultFrameRate);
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

void RealTimeLine::setFrameRate(double framesPerSecond) {
    constexpr double kNsPerSecond = 1e9;
    const double rate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
    frameNs_ = std::max<std::int64_t>(1, std::llround(kNsPerSecond / rate));
}

std::optional<std::int64_t> RealTimeLine::nextWakeNs() const {
    const auto due = scheduler_.nextWake();
    if (!due) {
        return std::nullopt;
    }
    return plannedWakeNs(*due * kNsPerMs);
}

std::int64_t RealTimeLine::plannedWakeNs(std::int64_t dueNs) const {
    return lastWakeNs_ ? std::max(dueNs, *lastWakeNs_ + frameNs_) : dueNs;
}

void RealTimeLine::advance() {
    if (!running_ || holds_ > 0) {
        return;
    }
    const std::int64_t nowNs = realNowNs();
    // A wake-up that raises events: the next one comes a frame after it was
    // planned. One that raises nothing is no frame. A wake-up before the
    // frame's time (the loop woke for a message) leaves the events due for
    // the frame, so that frames stay a refresh apart; they are raised then,
    // at most a refresh late, and no time is lost.
    if (const auto due = scheduler_.nextWake(); due && *due * kNsPerMs <= nowNs) {
        const std::int64_t planned = plannedWakeNs(*due * kNsPerMs);
        if (planned > nowNs) {
            return;
        }
        lastWakeNs_ = planned;
    }
    scheduler_.advanceTo(nowNs / kNsPerMs, kMaxBacklogMs);
}

std::optional<std::int64_t> RealTimeLine::waitMs() const {
    if (!running_ || holds_ > 0) {
        return std::nullopt;
    }
    const auto wake = nextWakeNs();
    if (!wake) {
        return std::nullopt;
    }
    const std::int64_t waitNs = *wake - realNowNs();
    return std::max<std::int64_t>(0, (waitNs + kNsPerMs - 1) / kNsPerMs);
}

}  // namespace velmo::form

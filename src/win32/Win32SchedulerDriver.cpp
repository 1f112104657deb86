#include "win32/Win32SchedulerDriver.h"

#include "win32/WindowsApi.h"

#include <algorithm>
#include <utility>

namespace velmo::win32 {

std::int64_t Win32SchedulerDriver::performanceCounterMs() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER count{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const std::int64_t perSecond = frequency.QuadPart;
    return count.QuadPart / perSecond * 1000 + count.QuadPart % perSecond * 1000 / perSecond;
}

Win32SchedulerDriver::Win32SchedulerDriver(form::Scheduler& scheduler, Clock clock)
    : scheduler_(scheduler), clock_(clock ? std::move(clock) : Clock(performanceCounterMs)) {}

void Win32SchedulerDriver::start() {
    if (running_) {
        return;
    }
    running_ = true;
    rebase();
}

void Win32SchedulerDriver::stop() {
    running_ = false;
}

void Win32SchedulerDriver::hold() {
    ++holds_;
}

void Win32SchedulerDriver::release() {
    if (holds_ == 0 || --holds_ != 0) {
        return;
    }
    if (running_) {
        rebase();
    }
}

void Win32SchedulerDriver::poll() {
    if (!running_ || holds_ > 0) {
        return;
    }
    scheduler_.advanceTo(realNow(), kMaxBacklogMs);
}

std::int64_t Win32SchedulerDriver::waitMs() const {
    if (!running_ || holds_ > 0) {
        return kMaxWaitMs;
    }
    if (const auto due = scheduler_.nextDue()) {
        return std::clamp<std::int64_t>(*due - realNow(), 0, kMaxWaitMs);
    }
    return kMaxWaitMs;
}

}  // namespace velmo::win32

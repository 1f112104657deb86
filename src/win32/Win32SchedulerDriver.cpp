/*
 * Ties the shared real-time line to the Windows performance counter. Each poll advances the
 * scheduler, and with a trace set it also records the time line before and after.
 */
#include "win32/Win32SchedulerDriver.h"

#include "win32/WindowsApi.h"

#include <optional>
#include <utility>

#include "win32/BenchTrace.h"

namespace velmo::win32 {

double Win32SchedulerDriver::displayRefreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) == 0 ||
        mode.dmDisplayFrequency <= 1) {
        return 0.0;
    }
    return static_cast<double>(mode.dmDisplayFrequency);
}

std::int64_t Win32SchedulerDriver::performanceCounterNs() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER count{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const std::int64_t perSecond = frequency.QuadPart;
    // With 10,000,000 counts a second, a count of 25,000,000 gives 2,000,000,000 for the whole
    // seconds and 500,000,000 for the rest.
    return count.QuadPart / perSecond * 1'000'000'000 +
           count.QuadPart % perSecond * 1'000'000'000 / perSecond;
}

// An empty clock selects the performance counter.
Win32SchedulerDriver::Win32SchedulerDriver(form::Scheduler& scheduler, Clock clock)
    : form::RealTimeLine(scheduler, clock ? std::move(clock) : Clock(performanceCounterNs)),
      scheduler_(scheduler) {}

void Win32SchedulerDriver::poll() {
    if (trace_ == nullptr) {
        advance();
        return;
    }
    // The counter's time as the line reads it, before the events run.
    const std::int64_t wokeNs = performanceCounterNs();
    // The due time and the current time are read before advance(), because it moves the scheduler
    // on and both values would be lost.
    const std::optional<std::int64_t> due = scheduler_.nextWake();
    const std::int64_t from = scheduler_.now();
    advance();
    trace_->wake(wokeNs, due, from, scheduler_.now());
}

}  // namespace velmo::win32

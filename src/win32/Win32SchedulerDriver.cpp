#include "win32/Win32SchedulerDriver.h"

#include "win32/WindowsApi.h"

#include <utility>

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
    return count.QuadPart / perSecond * 1'000'000'000 +
           count.QuadPart % perSecond * 1'000'000'000 / perSecond;
}

Win32SchedulerDriver::Win32SchedulerDriver(form::Scheduler& scheduler, Clock clock)
    : line_(scheduler, clock ? std::move(clock) : Clock(performanceCounterNs)) {}

}  // namespace velmo::win32

// How often the Windows edition's 10 ms game tick runs, in ticks a second:
// the scheduler driver in the program's message loop, with the
// high-resolution waitable timer and with its fallback (1 ms system timer
// and a timed wait), against a plain 10 ms SetTimer measured in the same
// run. The design asks for 100 ticks a second; Windows' default 15.6 ms
// timer gives about 64.
//   usage: velmo_win32_tick_bench.exe [SECONDS]

#include "win32/WindowsApi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "form/Scheduler.h"
#include "form/Timer.h"
#include "win32/MessageLoop.h"
#include "win32/Win32SchedulerDriver.h"

namespace {

using velmo::win32::Win32SchedulerDriver;

struct Figures {
    double ticksPerSecond = 0;
    double p99IntervalMs = 0;
    double maxIntervalMs = 0;
};

Figures figuresOf(const std::vector<std::int64_t>& times, double seconds) {
    Figures figures;
    figures.ticksPerSecond = static_cast<double>(times.size()) / seconds;
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
    }
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        figures.p99IntervalMs = static_cast<double>(gaps[gaps.size() * 99 / 100]);
        figures.maxIntervalMs = static_cast<double>(gaps.back());
    }
    return figures;
}

// The driver in the message loop, the way the game runs it.
Figures driverRate(bool highResolution, double seconds, bool& usedHighResolution) {
    velmo::form::Scheduler scheduler;
    velmo::form::Timer tick("shori", 10, true);
    std::vector<std::int64_t> times;
    tick.onTimer = [&times] { times.push_back(Win32SchedulerDriver::performanceCounterMs()); };
    scheduler.add(tick);
    Win32SchedulerDriver driver(scheduler);
    velmo::win32::MessageLoop loop(&driver, highResolution);
    usedHighResolution = loop.highResolution();
    const std::int64_t end =
        Win32SchedulerDriver::performanceCounterMs() + static_cast<std::int64_t>(seconds * 1000);
    driver.start();
    while (Win32SchedulerDriver::performanceCounterMs() < end && loop.runPending()) {
        loop.waitForWork();
    }
    driver.stop();
    scheduler.remove(tick);
    return figuresOf(times, seconds);
}

// The baseline: a window timer of 10 ms, counted as it fires.
Figures setTimerRate(double seconds) {
    std::vector<std::int64_t> times;
    const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
    const std::int64_t end =
        Win32SchedulerDriver::performanceCounterMs() + static_cast<std::int64_t>(seconds * 1000);
    MSG message{};
    while (Win32SchedulerDriver::performanceCounterMs() < end) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            break;
        }
        if (message.message == WM_TIMER && message.wParam == id) {
            times.push_back(Win32SchedulerDriver::performanceCounterMs());
        }
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, id);
    return figuresOf(times, seconds);
}

void print(const char* name, const Figures& figures, const Figures& baseline) {
    std::printf(
        "%-52s %6.1f ticks/s  p99 interval %5.1f ms  max %5.1f ms  %.2fx SetTimer\n", name,
        figures.ticksPerSecond, figures.p99IntervalMs, figures.maxIntervalMs,
        baseline.ticksPerSecond > 0 ? figures.ticksPerSecond / baseline.ticksPerSecond : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
    std::printf("10 ms game tick for %.1f s each (the design asks for 100 ticks/s)\n", seconds);
    const Figures baseline = setTimerRate(seconds);
    bool high = false;
    const Figures waitable = driverRate(true, seconds, high);
    bool fallbackHigh = false;
    const Figures fallback = driverRate(false, seconds, fallbackHigh);
    print("SetTimer(10 ms), the baseline", baseline, baseline);
    print(high ? "driver, high-resolution waitable timer"
               : "driver (high-resolution timer unavailable: fallback)",
          waitable, baseline);
    print("driver, fallback: timeBeginPeriod(1) + timed wait", fallback, baseline);
    return 0;
}

#pragma once

#include <cstdint>

#include "form/RealTimeLine.h"
#include "form/Scheduler.h"

namespace velmo::win32 {

class BenchTrace;

// Moves a scheduler's time line along with real time: the shared real-time
// line on the performance counter, which decides the rest (the backlog
// rule, holds, frames at the display's pace, and no wake-up while nothing
// is due). The message loop calls poll() whenever it wakes and then sleeps
// for waitMs(), or until the next message when that is empty: with no busy
// timer due the program sleeps.
class Win32SchedulerDriver : public form::RealTimeLine {
  public:
    // On the performance counter, or on the given clock (nanoseconds, for
    // tests).
    explicit Win32SchedulerDriver(form::Scheduler& scheduler, Clock clock = {});

    // Raises every event due by now (advance()), and writes the wake-up to
    // the benchmark's trace when one is set.
    void poll();

    // The benchmark's trace, or none (the default); not owned.
    void setTrace(BenchTrace* trace) { trace_ = trace; }

    // The refresh rate of the primary display in frames a second, or 0 where
    // Windows does not tell it (a "default" rate of 0 or 1 Hz).
    static double displayRefreshRate();

    // Nanoseconds and milliseconds of the performance counter.
    static std::int64_t performanceCounterNs();
    static std::int64_t performanceCounterMs() { return performanceCounterNs() / 1'000'000; }

  private:
    form::Scheduler& scheduler_;
    BenchTrace* trace_ = nullptr;
};

}  // namespace velmo::win32

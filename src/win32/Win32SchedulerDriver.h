#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "form/RealTimeLine.h"
#include "form/Scheduler.h"

namespace velmo::win32 {

// Moves a scheduler's time line along with real time: the performance
// counter as the clock of a form::RealTimeLine, which decides the rest (the
// backlog rule, holds, and no wake-up while nothing is due). The message
// loop calls poll() whenever it wakes and then sleeps for waitMs(), or until
// the next message when that is empty: with no busy timer due the program
// sleeps.
class Win32SchedulerDriver {
  public:
    // Nanoseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    // On the performance counter, or on the given clock (for tests).
    explicit Win32SchedulerDriver(form::Scheduler& scheduler, Clock clock = {});

    // From now on the scheduler's time follows real time.
    void start() { line_.start(); }
    void stop() { line_.stop(); }
    bool running() const { return line_.running(); }

    // While held (held calls nest), no events are raised and the time that
    // passes is not counted. A modal message box holds the driver so that no
    // event runs beneath it.
    void hold() { line_.hold(); }
    void release() { line_.release(); }
    bool held() const { return line_.held(); }

    // Raises every event due by now; nothing while stopped or held.
    void poll() { line_.advance(); }

    // Milliseconds until the next poll is needed; empty while none is.
    std::optional<std::int64_t> waitMs() const { return line_.waitMs(); }

    // Wakes at most once per display refresh, raising every event due since
    // the last wake-up, so that the form paints once a refresh
    // (form::RealTimeLine::setFrameRate); 0 or less paces at 100 Hz.
    void setFrameRate(double framesPerSecond) { line_.setFrameRate(framesPerSecond); }

    // The refresh rate of the primary display in frames a second, or 0 where
    // Windows does not tell it (a "default" rate of 0 or 1 Hz).
    static double displayRefreshRate();

    // Nanoseconds and milliseconds of the performance counter.
    static std::int64_t performanceCounterNs();
    static std::int64_t performanceCounterMs() { return performanceCounterNs() / 1'000'000; }

  private:
    form::RealTimeLine line_;
};

}  // namespace velmo::win32

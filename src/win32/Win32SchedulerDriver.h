#pragma once

#include <cstdint>
#include <functional>

#include "form/Scheduler.h"

namespace velmo::win32 {

// Moves a scheduler's time line along with real time, read from the
// performance counter. The message loop calls poll() whenever it wakes; it
// waits at most waitMs() (at most kMaxWaitMs, so that a timer enabled by a
// click is noticed) on a high-resolution timer. Wake-ups are never counted
// as time: each poll reads the elapsed time and lets the scheduler raise
// every event due up to it. A backlog longer than kMaxBacklogMs (a stalled
// process) is dropped, not replayed.
class Win32SchedulerDriver {
  public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    // On the performance counter, or on the given clock (for tests).
    explicit Win32SchedulerDriver(form::Scheduler& scheduler, Clock clock = {});

    // From now on the scheduler's time follows real time.
    void start();
    void stop();
    bool running() const { return running_; }

    // While held (held calls nest), no events are raised and the time that
    // passes is not counted: the time line resumes where it stood. A modal
    // message box holds the driver so that no event runs beneath it.
    void hold();
    void release();
    bool held() const { return holds_ > 0; }

    // Raises every event due by now; nothing while stopped or held.
    void poll();

    // How long the loop may sleep before the next poll, in milliseconds.
    std::int64_t waitMs() const;

    // Milliseconds of the performance counter.
    static std::int64_t performanceCounterMs();

    static constexpr std::int64_t kMaxBacklogMs = 100;
    static constexpr std::int64_t kMaxWaitMs = 10;

  private:
    std::int64_t realNow() const { return baseMs_ + clock_(); }
    void rebase() { baseMs_ = scheduler_.now() - clock_(); }

    form::Scheduler& scheduler_;
    Clock clock_;
    std::int64_t baseMs_ = 0;  // scheduler time when the clock read zero
    int holds_ = 0;
    bool running_ = false;
};

}  // namespace velmo::win32

#pragma once

#include <cstdint>

#include "form/Scheduler.h"

namespace velmo::web {

// Moves a scheduler's time line along with the page's clock, one step per
// animation frame: each frame hands in performance.now() and the scheduler
// raises every event due up to it, so the game gets 100 ticks a second of
// its own time whatever the display's refresh rate. Frames are never counted
// as time. A longer gap than kMaxBacklogMs (a hidden tab, whose frames stop;
// a stalled page) is dropped, not replayed.
class FrameDriver {
  public:
    explicit FrameDriver(form::Scheduler& scheduler) : scheduler_(scheduler) {}

    // From the frame at `nowMs` on, the scheduler's time follows the clock.
    void start(double nowMs);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // While held (held calls nest), frames raise no events and the time
    // that passes is not counted: the time line resumes where it stood. A
    // modal message box holds the driver.
    void hold() { ++holds_; }
    void release(double nowMs);
    bool held() const { return holds_ > 0; }

    // One animation frame at `nowMs` (milliseconds of the page's monotonic
    // clock): raises every event due by then.
    void frame(double nowMs);

    static constexpr std::int64_t kMaxBacklogMs = 100;

  private:
    std::int64_t timeLineAt(double nowMs) const;
    void rebase(double nowMs);

    form::Scheduler& scheduler_;
    double baseMs_ = 0;  // the clock's reading when the time line stood at zero
    int holds_ = 0;
    bool running_ = false;
};

}  // namespace velmo::web

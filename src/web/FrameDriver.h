#pragma once

#include <functional>

#include "form/RealTimeLine.h"
#include "form/Scheduler.h"

namespace velmo::web {

// Moves a scheduler's time line along with the page's clock, one step per
// animation frame, by the shared real-time line: each frame raises every
// event due by the clock's time, so the game gets 100 ticks a second of its
// own time whatever the display's refresh rate. Frames are never counted as
// time. A longer gap than the line's 100 ms backlog (a hidden tab, whose
// frames stop; a stalled page) is dropped, not replayed.
class FrameDriver {
  public:
    // Milliseconds of the page's monotonic clock (performance.now()).
    using ClockMs = std::function<double()>;

    FrameDriver(form::Scheduler& scheduler, ClockMs clock);

    // From now on the scheduler's time follows the clock.
    void start() { line_.start(); }
    void stop() { line_.stop(); }
    bool running() const { return line_.running(); }

    // While held (held calls nest), frames raise no events and the time
    // that passes is not counted: the time line resumes where it stood. A
    // modal message box holds the driver.
    void hold() { line_.hold(); }
    void release() { line_.release(); }
    bool held() const { return line_.held(); }

    // One animation frame: raises every event due by the clock's time.
    void frame() { line_.advance(); }

  private:
    form::RealTimeLine line_;
};

}  // namespace velmo::web

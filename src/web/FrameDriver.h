#pragma once

#include <functional>

#include "form/RealTimeLine.h"
#include "form/Scheduler.h"

namespace velmo::web {

// The shared real-time line on the page's clock, moved one step per
// animation frame: each frame raises every event due by the clock's time,
// so the game gets 100 ticks a second of its own time whatever the
// display's refresh rate. Frames are never counted as time. A longer gap
// than the line's 100 ms backlog (a hidden tab, whose frames stop; a
// stalled page) is dropped, not replayed. Start, stop and hold (a modal
// message box) are the line's own.
class FrameDriver : public form::RealTimeLine {
  public:
    // Milliseconds of the page's monotonic clock (performance.now()).
    using ClockMs = std::function<double()>;

    FrameDriver(form::Scheduler& scheduler, ClockMs clock);

    // One animation frame: raises every event due by the clock's time.
    void frame() { advance(); }
};

}  // namespace velmo::web

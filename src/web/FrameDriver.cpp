#include "web/FrameDriver.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace velmo::web {

FrameDriver::FrameDriver(form::Scheduler& scheduler, ClockMs clock)
    : form::RealTimeLine(scheduler, [clock = std::move(clock)] {
          // The line counts in nanoseconds; the page's clock has fractions of
          // a millisecond.
          return static_cast<std::int64_t>(std::llround(clock() * 1e6));
      }) {}

}  // namespace velmo::web

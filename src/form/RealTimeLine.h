#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "form/Scheduler.h"

namespace velmo::form {

// Moves a scheduler's time line along with real time, the same way in every
// edition. The edition's driver owns the platform's clock and its one-shot
// wake-up timer (a precise QTimer, a waitable timer, setTimeout); this value
// decides what they do:
//
// - advance() reads the clock and lets the scheduler raise every event due
//   by then. Wake-ups are never counted as time, only the clock is, so a
//   late or dropped wake-up loses nothing. A backlog of more than
//   kMaxBacklogMs (a stalled process) is dropped, not replayed: the events
//   due in it are raised at most that late, and the rest of the time is lost
//   for every timer alike.
// - waitMs() says when the driver must next call advance(), or that it need
//   not wake at all: while stopped, while held, and while no timer with work
//   to do is due (Scheduler::nextWake; the title screen at rest sleeps).
// - onReplan tells the driver that the answer of waitMs() may have changed
//   outside advance(): a timer enabled or disabled by a click or a menu
//   command (its first period counts from the clock's time of the click), a
//   start, a stop, a hold or a release. The driver then arms its timer again
//   (or stops it). After advance() the driver asks waitMs() itself.
// - Frames at the display's pace: the line wakes at most once per display
//   refresh (setFrameRate), raising every event due since the last wake-up,
//   so that a view that paints once after each wake-up (as Qt's coalesced
//   repaints and a browser's animation frame do) paints at most once per
//   refresh and shows every tick since the last frame. The wake-ups follow
//   one another a refresh apart, counted from the wake-up planned before
//   rather than from when it came, so that a late wake-up does not delay
//   the ones after it; an event due more than a refresh after the last
//   wake-up is woken for at its due time. At 60 Hz a 10 ms tick is shown 60
//   times a second, each tick at most one refresh after it fell due; at
//   100 Hz and above every tick wakes the line at its due time. An
//   advance() before the frame's time (a driver woken for something else)
//   raises nothing: the events due wait for the frame.
// - hold() and release() nest. While held, no events are raised and the time
//   that passes does not count: on the last release the time line resumes
//   where it stood when the first hold began. A modal message box holds the
//   line so that no event runs beneath it.
//
// The line sets the scheduler's clock and onWakeChanged, and clears them
// when it goes; one line per scheduler. An edition's driver derives from it
// and gives it the platform's clock, so that start, stop, hold and release
// are written here alone.
class RealTimeLine {
  public:
    // Nanoseconds of a monotonic clock, from any origin.
    using Clock = std::function<std::int64_t()>;

    RealTimeLine(Scheduler& scheduler, Clock clock);  // paced at kDefaultFrameRate
    ~RealTimeLine();
    RealTimeLine(const RealTimeLine&) = delete;
    RealTimeLine& operator=(const RealTimeLine&) = delete;

    // From now on the scheduler's time follows the clock, from where it
    // stands; stop() leaves it standing.
    void start();
    void stop();
    bool running() const { return running_; }

    void hold();
    void release();
    bool held() const { return holds_ > 0; }

    // Raises every event due by the clock's time; nothing while stopped or
    // held.
    void advance();

    // Whole milliseconds, rounded up, until the next advance() is needed (0
    // when an event is due already); empty while no wake-up is needed until
    // onReplan says otherwise.
    std::optional<std::int64_t> waitMs() const;

    // The display's refresh rate, in frames a second, where the platform
    // gives it; 0 or less where it does not, which paces at
    // kDefaultFrameRate. Takes effect from the next waitMs().
    void setFrameRate(double framesPerSecond);

    std::function<void()> onReplan;

    static constexpr std::int64_t kMaxBacklogMs = 100;
    static constexpr double kDefaultFrameRate = 100.0;

  private:
    static constexpr std::int64_t kNsPerMs = 1'000'000;

    std::int64_t realNowNs() const { return baseNs_ + clock_(); }
    std::int64_t realNowMs() const { return realNowNs() / kNsPerMs; }
    // The time line's time: the clock's while running, standing still while
    // held.
    std::int64_t lineNow() const;
    void replan() const;
    // When the line must next wake, in ns of its time line, if at all.
    std::optional<std::int64_t> nextWakeNs() const;
    // The wake-up for an event due at `dueNs`: at that time, or a frame
    // after the last wake-up.
    std::int64_t plannedWakeNs(std::int64_t dueNs) const;

    Scheduler& scheduler_;
    Clock clock_;
    std::int64_t baseNs_ = 0;    // scheduler time, in ns, when the clock read zero
    std::int64_t heldAtMs_ = 0;  // the time line's time when the first hold began
    std::int64_t frameNs_ = 0;   // the time between two wake-ups, at the least
    // The time line's time, in ns, of the last wake-up as it was planned.
    std::optional<std::int64_t> lastWakeNs_;
    int holds_ = 0;
    bool running_ = false;
};

}  // namespace velmo::form

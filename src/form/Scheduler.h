#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "form/Timer.h"

namespace velmo::form {

// Raises the events of a set of timers on a millisecond time line that only
// moves when the owner advances it: tests advance it by exact amounts, the Qt
// shell by the elapsed real time.
//
// Order: due events fire in order of due time; events due at the same
// millisecond fire in the order the timers were added. Each event runs to
// completion before the next one starts, and an event that enables a timer
// schedules that timer's first event one full period later.
//
// An owner that sleeps until nextWake() lets the time line stand while
// nothing is due. With a clock set, a timer enabled outside the events (a
// click, a menu command) counts its first period from the clock's time, not
// from the time line's last stop; onWakeChanged tells the owner to plan its
// wake-up again.
class Scheduler : private Timer::Observer {
  public:
    Scheduler() = default;
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The timer must outlive the scheduler or be removed first.
    void add(Timer& timer);
    void remove(Timer& timer);

    std::int64_t now() const { return nowMs_; }

    // Raises every event due up to and including `targetMs`, then sets the
    // time to `targetMs`. When the earliest event due of a timer that is not
    // idle would come more than `maxBacklogMs` late, the time line is first
    // moved on so that it comes exactly that late, and the time skipped is
    // lost for every timer alike (so a stalled process does not replay a
    // burst of ticks). The events of an idle timer are left out while it
    // stays idle.
    void advanceTo(std::int64_t targetMs, std::int64_t maxBacklogMs = kNoBacklogLimit);
    void advanceBy(std::int64_t ms) { advanceTo(nowMs_ + ms); }

    // The earliest due time of any enabled timer, if there is one.
    std::optional<std::int64_t> nextDue() const;
    // The earliest due time of an enabled timer that is not idle: when the
    // owner must next advance the time line. Empty while nothing is due.
    std::optional<std::int64_t> nextWake() const;

    // The owner's current time on the time line's scale; read when a timer
    // is enabled outside the events. Without one, the time line's own now().
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    // Called when a timer is enabled or disabled outside the events, after
    // its due time is set: the next wake-up may have changed.
    std::function<void()> onWakeChanged;

    static constexpr std::int64_t kNoBacklogLimit = INT64_MAX / 4;

  private:
    struct Entry {
        Timer* timer;
        std::optional<std::int64_t> dueMs;
    };

    void enabledChanged(Timer& timer) override;
    Entry* find(Timer& timer);
    // Moves an idle timer's due time past the events it would leave out:
    // those before `horizonMs` (the next event of another timer) and up to
    // `targetMs`. False when there is none to leave out.
    bool skipIdle(Entry& entry, std::int64_t horizonMs, std::int64_t targetMs);

    std::vector<Entry> entries_;
    std::function<std::int64_t()> clock_;
    std::int64_t nowMs_ = 0;
    bool running_ = false;
};

}  // namespace velmo::form

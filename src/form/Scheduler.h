#pragma once

#include <cstdint>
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
    // time to `targetMs`. A target more than `maxBacklogMs` ahead is first
    // pulled in to that distance, and the time skipped is lost for every
    // timer alike (so a stalled process does not replay a burst of ticks).
    void advanceTo(std::int64_t targetMs, std::int64_t maxBacklogMs = kNoBacklogLimit);
    void advanceBy(std::int64_t ms) { advanceTo(nowMs_ + ms); }

    // The earliest due time of any enabled timer, if there is one.
    std::optional<std::int64_t> nextDue() const;

    static constexpr std::int64_t kNoBacklogLimit = INT64_MAX / 4;

  private:
    struct Entry {
        Timer* timer;
        std::optional<std::int64_t> dueMs;
    };

    void enabledChanged(Timer& timer) override;
    Entry* find(Timer& timer);

    std::vector<Entry> entries_;
    std::int64_t nowMs_ = 0;
    bool running_ = false;
};

}  // namespace velmo::form

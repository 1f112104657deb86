/*
 * Keeps one due time per added timer and raises the events by repeatedly picking the earliest one,
 * moving nowMs_ to it and calling the timer's handler. An empty dueMs means the timer is disabled;
 * add() and enabledChanged() fill it, and advanceTo() moves it on period by period. While running_
 * is set, a handler may enable or disable timers, but its own call of advanceTo() does nothing and
 * onWakeChanged stays quiet. Timers that report idle have their events left out in whole periods,
 * so they keep their phase.
 */
#include "form/Scheduler.h"

#include <algorithm>

namespace velmo::form {
namespace {

bool isIdle(const Timer& timer) {
    return timer.idle && timer.idle();
}

}  // namespace

Scheduler::~Scheduler() {
    // Each timer keeps a raw pointer to this scheduler, which must not be left behind.
    for (Entry& entry : entries_) {
        entry.timer->setObserver(nullptr);
    }
}

void Scheduler::add(Timer& timer) {
    timer.setObserver(this);
    entries_.push_back({&timer, std::nullopt});
    if (timer.enabled()) {
        entries_.back().dueMs = nowMs_ + timer.intervalMs();
    }
}

void Scheduler::remove(Timer& timer) {
    timer.setObserver(nullptr);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.timer == &timer; });
}

Scheduler::Entry* Scheduler::find(Timer& timer) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.timer == &timer; });
    return it == entries_.end() ? nullptr : &*it;
}

void Scheduler::enabledChanged(Timer& timer) {
    Entry* entry = find(timer);
    if (entry == nullptr) {
        return;
    }
    if (timer.enabled()) {
        // Inside an event the time line stands at that event's time; outside
        // one it may have stood still while nothing was due.
        const std::int64_t from = running_ || !clock_ ? nowMs_ : std::max(nowMs_, clock_());
        entry->dueMs = from + timer.intervalMs();
    } else {
        entry->dueMs.reset();
    }
    if (!running_ && onWakeChanged) {
        onWakeChanged();
    }
}

std::optional<std::int64_t> Scheduler::nextDue() const {
    std::optional<std::int64_t> earliest;
    for (const Entry& entry : entries_) {
        if (entry.dueMs && (!earliest || *entry.dueMs < *earliest)) {
            earliest = entry.dueMs;
        }
    }
    return earliest;
}

std::optional<std::int64_t> Scheduler::nextWake() const {
    std::optional<std::int64_t> earliest;
    for (const Entry& entry : entries_) {
        // isIdle() comes last, so that it is asked only of a timer that would otherwise become the
        // earliest.
        if (entry.dueMs && (!earliest || *entry.dueMs < *earliest) && !isIdle(*entry.timer)) {
            earliest = entry.dueMs;
        }
    }
    return earliest;
}

bool Scheduler::skipIdle(Entry& entry, std::int64_t horizonMs, std::int64_t targetMs) {
    const std::int64_t due = *entry.dueMs;
    const std::int64_t interval = std::max(1, entry.timer->intervalMs());
    std::int64_t periods = 0;
    if (horizonMs <= targetMs) {
        // With a due time of 100 and a period of 10, a horizon of 125 gives (25 + 9) / 10 = 3
        // periods, so the due time becomes 130. A horizon equal to the due time gives 0 periods,
        // and the caller then raises the event as usual.
        periods = (horizonMs - due + interval - 1) / interval;  // those before the horizon
    } else {
        periods = (targetMs - due) / interval + 1;  // every one up to the target
    }
    if (periods <= 0) {
        return false;
    }
    entry.dueMs = due + periods * interval;
    return true;
}

void Scheduler::advanceTo(std::int64_t targetMs, std::int64_t maxBacklogMs) {
    if (running_ || targetMs <= nowMs_) {
        return;  // an event handler cannot advance time; time never runs back
    }
    running_ = true;
    // At target 1000, first wake 200 and limit 100, 700 ms are skipped and that timer comes due at
    // 900. All due times shift by the same amount, so their order and distances hold.
    if (const auto wake = nextWake(); wake && targetMs - *wake > maxBacklogMs) {
        const std::int64_t skipped = targetMs - *wake - maxBacklogMs;
        nowMs_ = std::min(nowMs_ + skipped, targetMs);
        for (Entry& entry : entries_) {
            if (entry.dueMs) {
                *entry.dueMs += skipped;
            }
        }
    }
    for (;;) {
        std::size_t next = entries_.size();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto& due = entries_[i].dueMs;
            if (due && *due <= targetMs &&
                (next == entries_.size() || *due < *entries_[next].dueMs)) {
                next = i;
            }
        }
        if (next == entries_.size()) {
            break;
        }
        Entry& entry = entries_[next];
        Timer& timer = *entry.timer;
        if (isIdle(timer)) {
            // Nothing changes until another timer's event: leave out its
            // events up to then.
            std::int64_t horizon = targetMs + 1;
            for (const Entry& other : entries_) {
                if (&other != &entry && other.dueMs) {
                    horizon = std::min(horizon, *other.dueMs);
                }
            }
            if (skipIdle(entry, horizon, targetMs)) {
                continue;
            }
        }
        nowMs_ = *entry.dueMs;
        // Set before the handler runs, so that a handler that disables its own timer is not
        // overruled afterwards.
        entry.dueMs = nowMs_ + timer.intervalMs();
        if (timer.onTimer) {
            timer.onTimer();
        }
    }
    nowMs_ = targetMs;
    running_ = false;
}

}  // namespace velmo::form

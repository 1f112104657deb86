#include "form/Scheduler.h"

#include <algorithm>

namespace velmo::form {

Scheduler::~Scheduler() {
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
    if (Entry* entry = find(timer)) {
        if (timer.enabled()) {
            entry->dueMs = nowMs_ + timer.intervalMs();
        } else {
            entry->dueMs.reset();
        }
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

void Scheduler::advanceTo(std::int64_t targetMs, std::int64_t maxBacklogMs) {
    if (running_ || targetMs <= nowMs_) {
        return;  // an event handler cannot advance time; time never runs back
    }
    running_ = true;
    if (targetMs - nowMs_ > maxBacklogMs) {
        const std::int64_t skipped = targetMs - nowMs_ - maxBacklogMs;
        nowMs_ += skipped;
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
        Timer& timer = *entries_[next].timer;
        nowMs_ = *entries_[next].dueMs;
        entries_[next].dueMs = nowMs_ + timer.intervalMs();
        if (timer.onTimer) {
            timer.onTimer();
        }
    }
    nowMs_ = targetMs;
    running_ = false;
}

}  // namespace velmo::form

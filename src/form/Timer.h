#pragma once

#include <functional>
#include <string>

namespace velmo::form {

// A periodic timer. Its events are raised by a Scheduler: the first one a full
// period after it is enabled, then once per period while it stays enabled.
// Enabling an enabled timer changes nothing (its period keeps running).
class Timer {
  public:
    class Observer {
      public:
        virtual ~Observer() = default;
        virtual void enabledChanged(Timer& timer) = 0;
    };

    Timer(std::string name, int intervalMs, bool enabled)
        : name_(std::move(name)), intervalMs_(intervalMs), enabled_(enabled) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int intervalMs() const { return intervalMs_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        if (enabled_ != enabled) {
            enabled_ = enabled;
            if (observer_ != nullptr) {
                observer_->enabledChanged(*this);
            }
        }
    }

    void setObserver(Observer* observer) { observer_ = observer; }

    std::function<void()> onTimer;

    // Optional: true while the next event would change nothing, the
    // handler finding nothing to do in the state as it stands. The
    // scheduler need not wake its owner for such a timer, and may leave its
    // events out; the period keeps running all the same. The scheduler asks
    // whenever it plans its next wake-up: after its events have run, and
    // when a timer is enabled or disabled.
    std::function<bool()> idle;

  private:
    std::string name_;
    int intervalMs_;
    bool enabled_;
    Observer* observer_ = nullptr;
};

}  // namespace velmo::form

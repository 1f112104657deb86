#pragma once

#include <cstdint>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "form/Scheduler.h"

namespace velmo::qt {

// Moves a scheduler's time line along with real time. One precise QTimer
// wakes the driver when the next timer event that has work to do falls due
// (Scheduler::nextWake), and only then: with nothing due the program sleeps.
// A timer enabled by a click or a menu command has the driver plan again at
// once (Scheduler::onWakeChanged), and counts its first period from the real
// time of the click. Each wake-up reads the elapsed real time and lets the
// scheduler raise every event due up to it. Timeouts are never counted as
// time: Qt drops those it cannot deliver, while the elapsed time is always
// right. A backlog longer than kMaxBacklogMs (a stalled process) is dropped,
// not replayed.
class QtSchedulerDriver : public QObject {
    Q_OBJECT

  public:
    explicit QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent = nullptr);
    ~QtSchedulerDriver() override;
    QtSchedulerDriver(const QtSchedulerDriver&) = delete;
    QtSchedulerDriver& operator=(const QtSchedulerDriver&) = delete;

    // From now on the scheduler's time follows real time.
    void start();
    void stop();
    bool running() const { return running_; }

    // While held (held calls nest), no events are raised and the time that
    // passes is not counted: the time line resumes where it stood. A modal
    // message box holds the driver so that no event runs beneath it.
    void hold();
    void release();

    // True while the driver waits for a timer event (for tests: false while
    // nothing is due).
    bool waiting() const { return timer_.isActive(); }

    static constexpr std::int64_t kMaxBacklogMs = 100;

  private:
    void onTimeout();
    void arm();
    // The real time on the scheduler's scale: whole ms, and in ns.
    std::int64_t realNow() const { return baseMs_ + clock_.elapsed(); }
    std::int64_t realNowNs() const { return baseMs_ * 1'000'000 + clock_.nsecsElapsed(); }
    // The time line's time while the driver runs: real time, standing still
    // while held.
    std::int64_t lineNow() const;

    form::Scheduler& scheduler_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::int64_t baseMs_ = 0;    // scheduler time when the clock read zero
    std::int64_t heldAtMs_ = 0;  // the time line's time when the first hold began
    int holds_ = 0;
    bool running_ = false;
};

}  // namespace velmo::qt

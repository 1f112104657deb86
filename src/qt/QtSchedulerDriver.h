#pragma once

#include <cstdint>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "form/Scheduler.h"

namespace velmo::qt {

// Moves a scheduler's time line along with real time. One precise QTimer
// wakes the driver when the next timer event falls due (at most every
// kMaxWaitMs, so a timer enabled by a click is noticed); each wake-up reads
// the elapsed real time and lets the scheduler raise every event due up to
// it. Timeouts are never counted as time: Qt drops those it cannot deliver,
// while the elapsed time is always right. A backlog longer than
// kMaxBacklogMs (a stalled process) is dropped, not replayed.
class QtSchedulerDriver : public QObject {
    Q_OBJECT

  public:
    explicit QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent = nullptr);

    // From now on the scheduler's time follows real time.
    void start();
    void stop();
    bool running() const { return running_; }

    // While held (held calls nest), no events are raised and the time that
    // passes is not counted: the time line resumes where it stood. A modal
    // message box holds the driver so that no event runs beneath it.
    void hold();
    void release();

    static constexpr std::int64_t kMaxBacklogMs = 100;
    static constexpr int kMaxWaitMs = 10;

  private:
    void onTimeout();
    void arm();
    std::int64_t realNow() const { return baseMs_ + clock_.elapsed(); }
    void rebase() { baseMs_ = scheduler_.now() - clock_.elapsed(); }

    form::Scheduler& scheduler_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::int64_t baseMs_ = 0;  // scheduler time when the clock read zero
    int holds_ = 0;
    bool running_ = false;
};

}  // namespace velmo::qt

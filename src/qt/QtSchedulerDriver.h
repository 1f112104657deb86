#pragma once

#include <cstdint>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "form/RealTimeLine.h"
#include "form/Scheduler.h"

namespace velmo::qt {

// Moves a scheduler's time line along with real time: the Qt clock and
// wake-up timer of a form::RealTimeLine, which decides the rest (the
// backlog rule, holds, frames at the display's pace, and no wake-up while
// nothing is due). One precise
// single-shot QTimer wakes the driver when the line asks for it, and only
// then; each wake-up advances the line to the elapsed real time, so that
// timeouts Qt drops or delivers late lose nothing.
class QtSchedulerDriver : public QObject {
    Q_OBJECT

  public:
    explicit QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent = nullptr);
    QtSchedulerDriver(const QtSchedulerDriver&) = delete;
    QtSchedulerDriver& operator=(const QtSchedulerDriver&) = delete;

    // From now on the scheduler's time follows real time.
    void start() { line_.start(); }
    void stop() { line_.stop(); }
    bool running() const { return line_.running(); }

    // While held (held calls nest), no events are raised and the time that
    // passes is not counted. A modal message box holds the driver so that no
    // event runs beneath it.
    void hold() { line_.hold(); }
    void release() { line_.release(); }

    // The refresh rate of the screen the game is shown on (0: unknown): the
    // driver wakes at most once per refresh, so that the view paints at most
    // once per refresh too (form::RealTimeLine::setFrameRate).
    void setFrameRate(double framesPerSecond) { line_.setFrameRate(framesPerSecond); }

    // True while the driver waits for a timer event (for tests: false while
    // nothing is due).
    bool waiting() const { return timer_.isActive(); }

  private:
    void onTimeout();
    void arm();

    QElapsedTimer clock_;
    form::RealTimeLine line_;
    QTimer timer_;
};

}  // namespace velmo::qt

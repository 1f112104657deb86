#pragma once

#include <cstdint>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "form/RealTimeLine.h"
#include "form/Scheduler.h"

namespace velmo::qt {

// Moves a scheduler's time line along with real time: the shared real-time
// line on the Qt clock, which decides the rest (the backlog rule, holds,
// frames at the display's pace, and no wake-up while nothing is due). One
// precise single-shot QTimer wakes the driver when the line asks for it, and
// only then; each wake-up advances the line to the elapsed real time, so
// that timeouts Qt drops or delivers late lose nothing. A modal message box
// holds the driver so that no event runs beneath it.
class QtSchedulerDriver : public QObject, public form::RealTimeLine {
    Q_OBJECT

  public:
    explicit QtSchedulerDriver(form::Scheduler& scheduler, QObject* parent = nullptr);
    QtSchedulerDriver(const QtSchedulerDriver&) = delete;
    QtSchedulerDriver& operator=(const QtSchedulerDriver&) = delete;

    // True while the driver waits for a timer event (for tests: false while
    // nothing is due).
    bool waiting() const { return timer_.isActive(); }

  private:
    void onTimeout();
    void arm();

    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace velmo::qt

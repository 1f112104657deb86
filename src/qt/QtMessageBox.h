#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/MessageBox.h"

namespace velmo::qt {

class QtSchedulerDriver;

// A modal error box: error icon, one OK button, the title "Velmo", over the
// main window. While it is open the timers stand still, so that no timer
// event runs inside the handler that asked for the box.
class QtMessageBox : public MessageBox {
  public:
    // `driver` is held while a box is open.
    explicit QtMessageBox(QtSchedulerDriver& driver) : driver_(driver) {}

    void setParentWindow(QWidget* parent) { parent_ = parent; }

    void showError(const Text& message) override;

  private:
    QPointer<QWidget> parent_;
    QtSchedulerDriver& driver_;
};

}  // namespace velmo::qt

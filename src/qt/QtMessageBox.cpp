/*
 * Blocks the caller in a nested event loop until the box closes.
 */
#include "qt/QtMessageBox.h"

#include <QMessageBox>

#include "qt/QtSchedulerDriver.h"
#include "qt/QtText.h"

namespace velmo::qt {

void QtMessageBox::showError(const Text& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmo"), toQString(message),
                    QMessageBox::Ok, parent_);
    // Markup in a message shows literally instead of being taken for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    driver_.hold();
    box.exec();
    driver_.release();
}

}  // namespace velmo::qt

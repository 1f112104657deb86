/*
 * Copies Qt's current local time into plain calendar fields.
 */
#include "qt/QtClock.h"

#include <QDateTime>

namespace velmo::qt {

DateTime QtClock::now() {
    // Read once, so date and time agree across midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return DateTime{date.year(), date.month(),  date.day(),
                    time.hour(), time.minute(), time.second()};
}

}  // namespace velmo::qt

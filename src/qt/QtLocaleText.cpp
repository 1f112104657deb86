/*
 * Derives a time format with seconds from the locale's short one, once at construction, and writes
 * general dates with it. Time-zone fields are dropped first; a format that already has seconds is
 * then kept, and otherwise they go in after the last minutes field. The scans for zone and seconds
 * fields leave quoted literals alone by flipping a flag at each quote mark.
 */
#include "qt/QtLocaleText.h"

#include <QDate>
#include <QTime>

#include "qt/QtText.h"

namespace velmo::qt {
namespace {

// Removes the time-zone fields ("t", "tt" …) of a format, with the blank
// that joined them, outside quoted literal text.
QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == u'\'') {
            quoted = !quoted;
            out += ch;
        } else if (!quoted && ch == u't') {
            while (i + 1 < format.size() && format[i + 1] == u't') {
                ++i;
            }
        } else {
            out += ch;
        }
    }
    // Dropping the zone leaves its blank behind: "H:mm t" becomes "H:mm " and is trimmed here to
    // "H:mm".
    return out.simplified();
}

bool hasUnquoted(const QString& format, QChar field) {
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == u'\'') {
            quoted = !quoted;
        } else if (!quoted && ch == field) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString QtLocaleText::longTimeFormatFrom(const QString& shortTimeFormat) {
    QString format = withoutTimeZone(shortTimeFormat);
    if (hasUnquoted(format, u's')) {
        return format;
    }
    // Find the last minutes field and the separator written before it.
    const qsizetype minutesEnd = format.lastIndexOf(u'm') + 1;
    // With no minutes field lastIndexOf gives -1, so the end is 0.
    if (minutesEnd == 0) {
        return format;
    }
    qsizetype minutesStart = minutesEnd - 1;
    while (minutesStart > 0 && format[minutesStart - 1] == u'm') {
        --minutesStart;
    }
    qsizetype separatorStart = minutesStart;
    while (separatorStart > 0 && !format[separatorStart - 1].isLetter() &&
           format[separatorStart - 1] != u'\'') {
        --separatorStart;
    }
    // "h:mm AP" has its minutes at 2 up to 4 and the separator ":", so it becomes "h:mm:ss AP".
    QString separator = format.mid(separatorStart, minutesStart - separatorStart);
    // Minutes that open the format or directly follow a letter or a quote have no separator to
    // copy.
    if (separator.isEmpty()) {
        separator = QStringLiteral(":");
    }
    format.insert(minutesEnd, separator + QStringLiteral("ss"));
    return format;
}

QtLocaleText::QtLocaleText(const QLocale& locale)
    : locale_(locale),
      longTimeFormat_(longTimeFormatFrom(locale.timeFormat(QLocale::ShortFormat))) {}

Text QtLocaleText::generalDate(const DateTime& when) {
    const QDate date(when.year, when.month, when.day);
    QString text = locale_.toString(date, QLocale::ShortFormat);
    // At midnight the text is the date alone.
    if (!when.isMidnight()) {
        const QTime time(when.hour, when.minute, when.second);
        text += u' ' + locale_.toString(time, longTimeFormat_);
    }
    return fromQString(text);
}

char16_t QtLocaleText::decimalSeparator() {
    const QString point = locale_.decimalPoint();
    return point.isEmpty() ? u'.' : static_cast<char16_t>(point.front().unicode());
}

}  // namespace velmo::qt

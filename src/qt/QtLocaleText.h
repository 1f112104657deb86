#pragma once

#include <QLocale>
#include <QString>

#include "platform/Clock.h"
#include "platform/LocaleText.h"

namespace velmo::qt {

// Dates and numbers in a locale (the user's by default). The long time is
// the locale's short time with the seconds added after the minutes, in the
// minutes' own separator, and no time-zone part: "H:mm:ss" for ja_JP,
// "h:mm:ss AP" for en_US. (Qt's long format is CLDR's full one, which
// spells "0時46分02秒 UTC" in Japanese, not what a general date shows.)
class QtLocaleText : public LocaleText {
  public:
    explicit QtLocaleText(const QLocale& locale = QLocale::system());

    Text generalDate(const DateTime& when) override;
    char16_t decimalSeparator() override;

    // The format of the long time (for tests and for reading).
    const QString& longTimeFormat() const { return longTimeFormat_; }

    // The short time format with its time-zone part removed and seconds
    // added where it has none.
    static QString longTimeFormatFrom(const QString& shortTimeFormat);

  private:
    QLocale locale_;
    QString longTimeFormat_;
};

}  // namespace velmo::qt

/*
 * Reads or writes one text value per call through a QSettings object opened for that call, so only
 * the organisation name is kept in between.
 */
#include "qt/QtSettings.h"

#include <QSettings>

#include "qt/QtText.h"

namespace velmo::qt {

QtSettings::QtSettings(QString organization) : organization_(std::move(organization)) {}

Text QtSettings::getSetting(const Text& app, const Text& section, const Text& key,
                            const Text& fallback) {
    QSettings settings(organization_, toQString(app));
    settings.beginGroup(toQString(section));
    const QVariant value = settings.value(toQString(key));
    // Only a missing key takes the fallback; one saved as empty text is still valid and comes back
    // empty.
    if (!value.isValid()) {
        return fallback;
    }
    return fromQString(value.toString());
}

void QtSettings::saveSetting(const Text& app, const Text& section, const Text& key,
                             const Text& value) {
    QSettings settings(organization_, toQString(app));
    settings.beginGroup(toQString(section));
    settings.setValue(toQString(key), toQString(value));
    settings.endGroup();
    settings.sync();
}

}  // namespace velmo::qt

#pragma once

#include <QString>

#include "platform/SettingsStore.h"

namespace velmo::qt {

// Per-user settings through QSettings: organisation "Velmo", application the
// settings' application name, a section as a group. On Linux the text file
// $XDG_CONFIG_HOME/Velmo/<app>.conf (~/.config by default). Every write is
// flushed at once.
class QtSettings : public SettingsStore {
  public:
    explicit QtSettings(QString organization = QStringLiteral("Velmo"));

    Text getSetting(const Text& app, const Text& section, const Text& key,
                    const Text& fallback) override;
    void saveSetting(const Text& app, const Text& section, const Text& key,
                     const Text& value) override;

  private:
    QString organization_;
};

}  // namespace velmo::qt

#pragma once

#include <string>

#include "platform/SettingsStore.h"

namespace velmo::web {

// Per-user settings in the page's local storage, one entry per key named
// "Velmo/<app>/<section>/<key>". A browser that refuses its storage keeps
// them for the page's lifetime only. The window's position is stored like any
// setting, though a page has no window position to restore.
class WebSettings final : public SettingsStore {
  public:
    Text getSetting(const Text& app, const Text& section, const Text& key,
                    const Text& fallback) override;
    void saveSetting(const Text& app, const Text& section, const Text& key,
                     const Text& value) override;

    // The storage entry's name for one setting.
    static std::string entryName(const Text& app, const Text& section, const Text& key);
};

}  // namespace velmo::web

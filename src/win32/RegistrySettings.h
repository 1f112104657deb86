#pragma once

#include <string>

#include "platform/SettingsStore.h"

namespace velmo::win32 {

// Per-user settings in the registry, where Windows programs of the game's
// kind keep them: HKEY_CURRENT_USER\<root>\<app>\<section>, one string
// value per key. A missing key, or a value that is not a string, reads as
// the fallback.
class RegistrySettings : public SettingsStore {
  public:
    // The root under HKEY_CURRENT_USER; tests give one of their own.
    explicit RegistrySettings(std::wstring root = kDefaultRoot);

    Text getSetting(const Text& app, const Text& section, const Text& key,
                    const Text& fallback) override;
    void saveSetting(const Text& app, const Text& section, const Text& key,
                     const Text& value) override;

    // The key path of a section under HKEY_CURRENT_USER.
    std::wstring sectionPath(const Text& app, const Text& section) const;

    static constexpr const wchar_t* kDefaultRoot = L"Software\\VB and VBA Program Settings";

  private:
    std::wstring root_;
};

}  // namespace velmo::win32

#pragma once

#include "text/Text.h"

namespace velmo {

// Per-user settings: text values by application, section and key.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text, or `fallback` when nothing is stored under the key.
    virtual Text getSetting(const Text& app, const Text& section, const Text& key,
                            const Text& fallback) = 0;
    virtual void saveSetting(const Text& app, const Text& section, const Text& key,
                             const Text& value) = 0;
};

// Every setting the game reads or writes, declared once.
namespace settings {
inline const Text kApp = u"Velmo";
inline const Text kPositionSection = u"windowsposition";
inline const Text kLeftKey = u"left";  // outer left edge of the main window, screen twips
inline const Text kTopKey = u"top";    // outer top edge of the main window, screen twips
inline const Text kMusicSection = u"music";
inline const Text kSoundFontKey = u"soundfont";  // path of a General MIDI soundfont; empty: default
}  // namespace settings

}  // namespace velmo

#pragma once

#include <map>
#include <string>

#include "platform/Beeper.h"
#include "platform/FileSystem.h"
#include "platform/MciInterface.h"
#include "platform/SettingsStore.h"

// Stand-ins for the services that keep the game's files, settings and sound
// in the browser, so that the page runs and plays while those are away:
// files and settings live in memory for the visit, the music and the beep
// are silent. The browser's real ones take their places in WebRuntime.
namespace velmo::web {

// Files by name, in memory; nothing survives the page.
class StandInFileSystem : public FileSystem {
  public:
    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override;
    FileRead readFile(const Text& path, std::size_t maxBytes) override;
    FileError replaceFile(const Text& path, std::string_view bytes) override;

  private:
    std::map<Text, std::string> files_;
};

// Settings in memory.
class StandInSettings : public SettingsStore {
  public:
    Text getSetting(const Text& app, const Text& section, const Text& key,
                    const Text& fallback) override;
    void saveSetting(const Text& app, const Text& section, const Text& key,
                     const Text& value) override;

  private:
    std::map<Text, Text> values_;
};

// A music device that takes every command and plays nothing.
class SilentMusicDevice : public MciInterface {
  public:
    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity) override;
};

class SilentBeeper : public Beeper {
  public:
    void beep() override {}
};

}  // namespace velmo::web

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ClockSeededRandom.h"
#include "platform/Runtime.h"

namespace velmo::test {

// Services that do nothing and remember nothing, so that a benchmark measures
// only the game's own work. The random source is the real one.
struct NullServices final : Beeper,
                            MessageBox,
                            SettingsStore,
                            Shell,
                            ProcessControl,
                            DateTimeSource,
                            LocaleText,
                            FileSystem,
                            Paths,
                            MciInterface,
                            WindowHost,
                            Desktop {
    void beep() override {}
    void showError(const Text& /*message*/) override {}
    Text getSetting(const Text& /*app*/, const Text& /*section*/, const Text& /*key*/,
                    const Text& fallback) override {
        return fallback;
    }
    void saveSetting(const Text& /*app*/, const Text& /*section*/, const Text& /*key*/,
                     const Text& /*value*/) override {}
    bool openDocument(const Text& /*folder*/, const Text& /*fileName*/) override { return true; }
    void endNow() override {}
    DateTime now() override { return {2026, 1, 1, 12, 0, 0}; }
    Text generalDate(const DateTime& /*when*/) override { return u"2026/01/01 12:00:00"; }
    char16_t decimalSeparator() override { return u'.'; }
    std::optional<std::vector<FolderEntry>> listFiles(const Text& /*folder*/) override {
        return std::vector<FolderEntry>{};
    }
    FileRead readFile(const Text& /*path*/, std::size_t /*maxBytes*/) override {
        return {FileError::NotFound, {}};
    }
    FileError replaceFile(const Text& /*path*/, std::string_view /*bytes*/) override {
        return FileError::None;
    }
    Text currentFolder() override { return u"."; }
    Text executableFolder() override { return u"."; }
    char16_t separator() override { return u'/'; }
    unsigned sendString(std::string_view /*command*/, char* /*reply*/,
                        std::size_t /*replyCapacity*/) override {
        return 0;
    }
    void showModeless(form::Window& /*window*/) override {}
    std::vector<ScreenRect> screens() override { return {}; }
};

// The null services with the real random source, and the Runtime over them.
struct NullRuntime {
    NullServices none;
    ClockSeededRandom random;

    Runtime runtime() {
        return Runtime{none, none, none, random, none, none, none,
                       none, none, none, none,   none, none};
    }
};

}  // namespace velmo::test

#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Runtime.h"

namespace velmo::test {

// Counts beeps; when `events` is set, each beep is also logged there as
// "beep" (beside the music commands, to check how they interleave).
class RecordingBeeper : public Beeper {
  public:
    void beep() override {
        ++beeps;
        if (events != nullptr) {
            events->emplace_back("beep");
        }
    }
    int beeps = 0;
    std::vector<std::string>* events = nullptr;
};

class RecordingMessageBox : public MessageBox {
  public:
    void showError(const Text& message) override {
        messages.push_back(message);
        if (log != nullptr) {
            log->push_back("message");
        }
    }
    std::vector<Text> messages;
    // When set, each message is also logged there, for tests of the order of
    // a message among other calls.
    std::vector<std::string>* log = nullptr;
};

// Settings in memory, keyed by (app, section, key).
class MemorySettings : public SettingsStore {
  public:
    Text getSetting(const Text& app, const Text& section, const Text& key,
                    const Text& fallback) override;
    void saveSetting(const Text& app, const Text& section, const Text& key,
                     const Text& value) override;
    std::optional<Text> stored(const Text& section, const Text& key) const;

    std::map<std::tuple<Text, Text, Text>, Text> values;
    int writes = 0;
};

// Draws come from a script; when the script runs out, `fallback` is drawn.
// Every call is logged as "seed" or "draw" so tests can check the order.
class ScriptedRandom : public RandomSource {
  public:
    void randomize() override { log.emplace_back("seed"); }
    float next() override;

    void script(std::initializer_list<float> draws) { draws_.insert(draws_.end(), draws); }
    int seeds() const;
    int draws() const;

    float fallback = 0.0F;
    std::vector<std::string> log;

  private:
    std::deque<float> draws_;
};

// Records every open. `result` is the answer at once; a watched open keeps
// its failure handler, which `failLater` runs as the desktop would when the
// started program found nothing to show the document with.
class RecordingShell : public Shell {
  public:
    bool openDocument(const Text& folder, const Text& fileName) override {
        opened.push_back({folder, fileName});
        return result;
    }
    bool openDocumentWatched(const Text& folder, const Text& fileName,
                             const OpenFailed& onFailed) override {
        failed_ = onFailed;
        return openDocument(folder, fileName);
    }
    void failLater() {
        if (failed_) {
            failed_();
        }
    }
    struct Open {
        Text folder;
        Text fileName;
    };
    std::vector<Open> opened;
    bool result = true;

  private:
    OpenFailed failed_;
};

// Records the call; the caller's handler returns normally afterwards, so tests
// check that nothing that matters happens after it.
class RecordingProcess : public ProcessControl {
  public:
    void endNow() override { ++ends; }
    int ends = 0;
};

class FixedClock : public DateTimeSource {
  public:
    DateTime now() override { return when; }
    DateTime when{2026, 12, 20, 0, 46, 2};
};

// A Japanese-style locale: "2026/12/20 0:46:02", midnight without the time.
class FixedLocale : public LocaleText {
  public:
    Text generalDate(const DateTime& when) override;
    char16_t decimalSeparator() override { return separator; }
    char16_t separator = u'.';
};

// Files in memory. Paths are used as given (relative names as they are).
// Every read, replace, lock and release of a lock is logged in `calls`
// ("read kiroku.txt", "lock kiroku.txt", "unlock kiroku.txt" ...).
class MemoryFileSystem : public FileSystem {
  public:
    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override;
    FileRead readFile(const Text& path, std::size_t maxBytes) override;
    FileError replaceFile(const Text& path, std::string_view bytes) override;
    HeldFileLock lockForUpdate(const Text& path) override;

    std::map<Text, std::string> files;  // contents by path
    std::vector<Text> listing;          // the names listFiles yields, in order
    std::map<Text, EntryKind> kinds;    // the kind of a listed name; regular when absent
    bool listingFails = false;
    std::map<Text, FileError> readErrors;   // forced read failures
    std::map<Text, FileError> writeErrors;  // forced replace failures
    std::map<Text, FileError> lockErrors;   // forced lock failures (held by another)
    // A disk with this many bytes for all files together: a replace that
    // does not fit fails with IoError and changes nothing, as on a full disk.
    std::optional<std::size_t> capacity;
    int replaces = 0;
    std::vector<std::string> calls;
};

class FixedPaths : public Paths {
  public:
    Text currentFolder() override { return current; }
    Text executableFolder() override { return executable; }
    char16_t separator() override { return u'/'; }
    Text current = u"/home/player/velmo";
    Text executable = u"/usr/lib/velmo";
};

// The music device double. Records every command text, and each call's reply
// buffer: whether there was one, its capacity, and whether it arrived holding
// only NULs. A call with a reply buffer is answered from `statusReplies`: a
// scripted reply is copied as it is (at most the capacity, NUL-terminated
// when there is room); an empty optional leaves the buffer untouched and
// fails, as a failed query does. When the script has run out the answer is
// `defaultStatus`. When `events` is set, each command text is also logged
// there (beside the beeps, to check how they interleave).
class RecordingMci : public MciInterface {
  public:
    struct Call {
        std::string command;
        bool hasReply;
        std::size_t capacity;
        bool replyAllNul;  // the buffer held only NULs when it arrived
    };

    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity) override;
    bool missingSoundfont() const override { return soundfontMissing && !commands.empty(); }

    bool soundfontMissing = false;  // answers as a device without a soundfont once opened
    std::vector<std::string> commands;
    std::vector<Call> calls;
    std::deque<std::optional<std::string>> statusReplies;
    std::string defaultStatus = "playing";
    std::vector<std::string>* events = nullptr;
};

// Loads the window on its first show, as the real host does, and records
// every show; `close` stands for the player's close box.
class RecordingWindowHost : public WindowHost {
  public:
    void showModeless(form::Window& window) override {
        window.load();
        shown.push_back(&window);
    }
    void close(form::Window& window) { window.unload(); }
    std::vector<form::Window*> shown;
};

// One 1920 x 1080 screen at the origin, unless a test says otherwise.
class FixedDesktop : public Desktop {
  public:
    std::vector<ScreenRect> screens() override { return rects; }
    std::vector<ScreenRect> rects{{0, 0, 1920 * 15, 1080 * 15}};
};

// One of each, and the Runtime that refers to them.
struct TestRuntime {
    RecordingBeeper beeper;
    RecordingMessageBox messageBox;
    MemorySettings settings;
    ScriptedRandom random;
    RecordingShell shell;
    RecordingProcess process;
    FixedClock clock;
    FixedLocale locale;
    MemoryFileSystem files;
    FixedPaths paths;
    RecordingMci mci;
    RecordingWindowHost windows;
    FixedDesktop desktop;

    Runtime runtime() {
        return Runtime{beeper, messageBox, settings, random, shell,   process, clock,
                       locale, files,      paths,    mci,    windows, desktop};
    }
};

}  // namespace velmo::test

/*
 * Answers the game's platform calls from memory: settings, random draws, dates, files and the
 * music device. A test first fills public fields with contents, forced errors or scripted replies,
 * runs the code, then reads the logs and counters. A read, replace or lock is logged before its
 * forced error is looked up, so a failed attempt still shows in `calls`. Locks are logged, not
 * enforced: a second lock on a path succeeds too unless `lockErrors` lists it.
 */
#include "support/TestRuntime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velmo::test {
namespace {

// The device's error for a command on an alias that is not open.
constexpr unsigned kDeviceNotOpen = 263;

}  // namespace

Text MemorySettings::getSetting(const Text& app, const Text& section, const Text& key,
                                const Text& fallback) {
    auto it = values.find({app, section, key});
    return it == values.end() ? fallback : it->second;
}

void MemorySettings::saveSetting(const Text& app, const Text& section, const Text& key,
                                 const Text& value) {
    values[{app, section, key}] = value;
    ++writes;
}

// The app name is fixed here, so a value saved under another one is not found. An empty optional
// tells a missing setting from one saved as empty text.
std::optional<Text> MemorySettings::stored(const Text& section, const Text& key) const {
    auto it = values.find({u"Velmo", section, key});
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Logs before it looks at the script, so draws() counts fallback draws too: after script({0.5F}),
// three calls give 0.5, fallback, fallback, and draws() is 3.
float ScriptedRandom::next() {
    log.emplace_back("draw");
    if (draws_.empty()) {
        return fallback;
    }
    const float r = draws_.front();
    draws_.pop_front();
    return r;
}

int ScriptedRandom::seeds() const {
    return static_cast<int>(std::count(log.begin(), log.end(), "seed"));
}

int ScriptedRandom::draws() const {
    return static_cast<int>(std::count(log.begin(), log.end(), "draw"));
}

Text FixedLocale::generalDate(const DateTime& when) {
    char buffer[64];
    if (when.isMidnight()) {
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", when.year, when.month, when.day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %d:%02d:%02d", when.year, when.month,
                      when.day, when.hour, when.minute, when.second);
    }
    return fromUtf8(buffer);
}

// The names come from `listing` alone, whatever the folder: a file written by replaceFile is not
// listed until the test adds its name.
std::optional<std::vector<FolderEntry>> MemoryFileSystem::listFiles(const Text&) {
    if (listingFails) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    for (const Text& name : listing) {
        const auto kind = kinds.find(name);
        entries.push_back({name, kind == kinds.end() ? EntryKind::RegularFile : kind->second});
    }
    return entries;
}

FileRead MemoryFileSystem::readFile(const Text& path, std::size_t maxBytes) {
    calls.push_back("read " + toUtf8(path));
    if (auto it = readErrors.find(path); it != readErrors.end()) {
        return {it->second, {}};
    }
    auto it = files.find(path);
    if (it == files.end()) {
        return {FileError::NotFound, {}};
    }
    if (it->second.size() > maxBytes) {
        return {FileError::TooLarge, {}};
    }
    return {FileError::None, it->second};
}

FileError MemoryFileSystem::replaceFile(const Text& path, std::string_view bytes) {
    calls.push_back("replace " + toUtf8(path));
    if (auto it = writeErrors.find(path); it != writeErrors.end()) {
        return it->second;
    }
    // The old contents of `path` do not count, since the new bytes take their place: with a
    // capacity of 100 and 60 bytes in other files, 40 bytes fit and 41 fail.
    if (capacity) {
        std::size_t others = 0;
        for (const auto& [name, contents] : files) {
            others += name == path ? 0 : contents.size();
        }
        if (others + bytes.size() > *capacity) {
            return FileError::IoError;
        }
    }
    files[path] = std::string(bytes);
    ++replaces;
    return FileError::None;
}

namespace {

// Logs its release.
class LoggedLock : public FileLock {
  public:
    LoggedLock(std::vector<std::string>& calls, std::string path)
        : calls_(calls), path_(std::move(path)) {}
    ~LoggedLock() override { calls_.push_back("unlock " + path_); }
    LoggedLock(const LoggedLock&) = delete;
    LoggedLock& operator=(const LoggedLock&) = delete;

  private:
    // The file system's own log, so a lock must be released before its MemoryFileSystem is
    // destroyed.
    std::vector<std::string>& calls_;
    std::string path_;
};

}  // namespace

HeldFileLock MemoryFileSystem::lockForUpdate(const Text& path) {
    calls.push_back("lock " + toUtf8(path));
    if (auto it = lockErrors.find(path); it != lockErrors.end()) {
        return {it->second, nullptr};
    }
    return {FileError::None, std::make_unique<LoggedLock>(calls, toUtf8(path))};
}

unsigned RecordingMci::sendString(std::string_view command, char* reply,
                                  std::size_t replyCapacity) {
    // Looked at before an answer is written, which would overwrite what the caller passed in.
    const bool allNul = reply == nullptr ||
                        std::all_of(reply, reply + replyCapacity, [](char c) { return c == '\0'; });
    commands.emplace_back(command);
    calls.push_back({std::string(command), reply != nullptr, replyCapacity, allNul});
    if (events != nullptr) {
        events->emplace_back(command);
    }
    // A command without a reply buffer uses up no scripted reply, so a test scripts answers for
    // its queries alone.
    if (reply == nullptr || replyCapacity == 0) {
        return 0;
    }
    std::optional<std::string> answer = defaultStatus;
    if (!statusReplies.empty()) {
        answer = statusReplies.front();
        statusReplies.pop_front();
    }
    if (!answer) {
        return kDeviceNotOpen;
    }
    // A reply that fills the buffer gets no NUL: "playing" is copied bare into 7 bytes, but in 8
    // it ends with a NUL at reply[7].
    const std::size_t n = std::min(answer->size(), replyCapacity);
    std::memcpy(reply, answer->data(), n);
    if (n < replyCapacity) {
        reply[n] = '\0';
    }
    return 0;
}

}  // namespace velmo::test

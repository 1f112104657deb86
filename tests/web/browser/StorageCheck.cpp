// A page that drives the browser's file system seam as the game's save does,
// for the storage tests: the update lock, the read and the replace.
#include <emscripten/emscripten.h>

#include <string>

#include "web/WebFileSystem.h"
#include "web/WebSettings.h"

namespace {

velmo::web::WebFileSystem& files() {
    static velmo::web::WebFileSystem fileSystem;  // NOLINT: one for the page
    return fileSystem;
}

}  // namespace

extern "C" {

// Puts `line` before the old bytes of `name` under its lock, as a save does.
// Returns 0, or 100 + the lock's error, 200 + the read's, 300 + the replace's.
EMSCRIPTEN_KEEPALIVE int prependLine(const char* name, const char* line) {
    const velmo::Text file = velmo::fromUtf8(name);
    const velmo::HeldFileLock held = files().lockForUpdate(file);
    if (held.error != velmo::FileError::None) {
        return 100 + static_cast<int>(held.error);
    }
    velmo::FileRead old = files().readFile(file, std::size_t{16} * 1024 * 1024);
    if (old.error == velmo::FileError::NotFound) {
        old.bytes.clear();
    } else if (old.error != velmo::FileError::None) {
        return 200 + static_cast<int>(old.error);
    }
    const velmo::FileError replaced = files().replaceFile(file, std::string(line) + old.bytes);
    return replaced == velmo::FileError::None ? 0 : 300 + static_cast<int>(replaced);
}

// Replaces `name` with `size` bytes at `data`; returns the error's number.
EMSCRIPTEN_KEEPALIVE int replaceBytes(const char* name, const char* data, int size) {
    return static_cast<int>(files().replaceFile(
        velmo::fromUtf8(name), std::string_view(data, static_cast<std::size_t>(size))));
}

// Reads `name` and returns its bytes' length, or -1 - the error's number;
// the bytes are kept for lastRead.
EMSCRIPTEN_KEEPALIVE int readBytes(const char* name) {
    static std::string kept;  // NOLINT: the last read, for the page
    velmo::FileRead read = files().readFile(velmo::fromUtf8(name), std::size_t{16} * 1024 * 1024);
    if (read.error != velmo::FileError::None) {
        return -1 - static_cast<int>(read.error);
    }
    kept = std::move(read.bytes);
    return static_cast<int>(kept.size());
}

// The setting `key` of section `section` as UTF-8, `fallback` when none is
// stored; kept until the next call.
EMSCRIPTEN_KEEPALIVE const char* getSetting(const char* section, const char* key,
                                            const char* fallback) {
    static std::string kept;  // NOLINT: the last answer, for the page
    velmo::web::WebSettings settings;
    kept = velmo::toUtf8(settings.getSetting(velmo::settings::kApp, velmo::fromUtf8(section),
                                             velmo::fromUtf8(key), velmo::fromUtf8(fallback)));
    return kept.c_str();
}

EMSCRIPTEN_KEEPALIVE void saveSetting(const char* section, const char* key, const char* value) {
    velmo::web::WebSettings settings;
    settings.saveSetting(velmo::settings::kApp, velmo::fromUtf8(section), velmo::fromUtf8(key),
                         velmo::fromUtf8(value));
}

}  // extern "C"

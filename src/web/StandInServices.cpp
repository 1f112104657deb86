/*
 * Answers file and settings calls from in-memory maps, where a write inserts or overwrites an
 * entry and a later read looks it up under the same key, and answers music commands with zero and
 * an empty reply.
 */
#include "web/StandInServices.h"

namespace velmo::web {
namespace {

// "./name" and "name" are the same file.
Text bareName(const Text& path) {
    return path.starts_with(u"./") ? path.substr(2) : path;
}

}  // namespace

std::optional<std::vector<FolderEntry>> StandInFileSystem::listFiles(const Text& /*folder*/) {
    std::vector<FolderEntry> entries;
    for (const auto& file : files_) {
        entries.push_back({file.first, EntryKind::RegularFile});
    }
    return entries;
}

// A file of exactly maxBytes still reads; a longer one is refused, and none of its bytes come
// back.
FileRead StandInFileSystem::readFile(const Text& path, std::size_t maxBytes) {
    const auto found = files_.find(bareName(path));
    if (found == files_.end()) {
        return {FileError::NotFound, {}};
    }
    if (found->second.size() > maxBytes) {
        return {FileError::TooLarge, {}};
    }
    return {FileError::None, found->second};
}

FileError StandInFileSystem::replaceFile(const Text& path, std::string_view bytes) {
    files_[bareName(path)] = std::string(bytes);
    return FileError::None;
}

Text StandInSettings::getSetting(const Text& app, const Text& section, const Text& key,
                                 const Text& fallback) {
    // The line feeds keep neighbouring parts apart: "ab" with "c" and "a" with "bc" give different
    // keys. saveSetting must join the parts in the same way.
    const auto found = values_.find(app + u'\n' + section + u'\n' + key);
    return found == values_.end() ? fallback : found->second;
}

void StandInSettings::saveSetting(const Text& app, const Text& section, const Text& key,
                                  const Text& value) {
    values_[app + u'\n' + section + u'\n' + key] = value;
}

unsigned SilentMusicDevice::sendString(std::string_view /*command*/, char* reply,
                                       std::size_t replyCapacity) {
    // Even an empty reply needs room for its terminator.
    if (reply != nullptr && replyCapacity > 0) {
        reply[0] = '\0';
    }
    return 0;
}

}  // namespace velmo::web

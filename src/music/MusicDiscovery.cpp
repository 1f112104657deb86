/*
 * Scans the current folder's listing once to build the music file's path.
 */
#include "music/MusicDiscovery.h"

namespace velmo::music {

Text findMusicFile(FileSystem& files, Paths& paths) {
    const Text folder = paths.currentFolder();
    const auto entries = files.listFiles(folder);
    if (!entries) {
        return {};
    }
    Text found;
    for (const FolderEntry& entry : *entries) {
        if (entry.kind == EntryKind::RegularFile && entry.name.ends_with(u".mid")) {
            // No early exit: with a.mid listed before b.mid, the second overwrites the first and
            // is returned.
            found = entry.name;
        }
    }
    if (found.empty()) {
        return {};
    }
    return folder + paths.separator() + found;
}

}  // namespace velmo::music

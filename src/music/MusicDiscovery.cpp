#include "music/MusicDiscovery.h"

namespace velmo::music {

Text findMusicFile(FileSystem& files, Paths& paths) {
    const Text folder = paths.currentFolder();
    const auto names = files.listFiles(folder);
    if (!names) {
        return {};
    }
    Text found;
    for (const Text& name : *names) {
        if (name.ends_with(u".mid")) {
            found = name;
        }
    }
    if (found.empty()) {
        return {};
    }
    return folder + paths.separator() + found;
}

}  // namespace velmo::music

#pragma once

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "text/Text.h"

namespace velmo::music {

// Looks for the music file in the current working folder: among the files
// directly in it, the last one in listing order whose name ends in ".mid"
// exactly (case-sensitive; ".mid" itself counts). Returns the folder, the
// platform's separator and the name, joined as they are; empty when no name
// matches or the folder cannot be listed.
Text findMusicFile(FileSystem& files, Paths& paths);

}  // namespace velmo::music

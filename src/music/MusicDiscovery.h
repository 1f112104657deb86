#pragma once

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "text/Text.h"

namespace velmo::music {

// Looks for the music file in the current working folder: among the regular
// files directly in it (or links to regular files), the last one in listing
// order whose name ends in ".mid" exactly (case-sensitive; ".mid" itself
// counts). A pipe, socket, device or dangling link of such a name is passed
// over: the music device could not play it, and a pipe would block it. Returns the folder, the
// platform's separator and the name, joined as they are; empty when no name
// matches or the folder cannot be listed.
Text findMusicFile(FileSystem& files, Paths& paths);

}  // namespace velmo::music

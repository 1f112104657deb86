#pragma once

#include "platform/FileSystem.h"

namespace velmo::web {

// The game's folder in the browser. The browser has one folder for the
// game, whatever the path names: a path stands for its last name (after the
// last '/' or '\').
//
// - "tsuser.txt", the player's word file, is read from the player's disk:
//   reading it opens the browser's file chooser (or takes the file dropped
//   on the page). A chooser closed without a choice reads as a missing file.
// - Every other file the game writes ("kiroku.txt") lives in the page's own
//   storage (IndexedDB), as the same bytes. A replace stores the whole
//   content in one transaction: when it fails (the storage is full) the old
//   content stays and the failure is reported.
// - The lock for an update is a Web Lock, shared by every tab of the page's
//   origin and released by the browser when a tab closes or crashes.
// - The listing holds the game's own tune, the player's chosen music, and the
//   stored files.
//
// Reading, replacing and locking wait for the browser: the call suspends
// (Asyncify) and the game's handler goes on when the answer comes.
class WebFileSystem final : public FileSystem {
  public:
    // How long lockForUpdate waits for another tab before it gives up.
    static constexpr int kLockWaitMs = 5000;

    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override;
    FileRead readFile(const Text& path, std::size_t maxBytes) override;
    FileError replaceFile(const Text& path, std::string_view bytes) override;
    HeldFileLock lockForUpdate(const Text& path) override;

    // The bare name a path stands for.
    static Text bareName(const Text& path);
};

}  // namespace velmo::web

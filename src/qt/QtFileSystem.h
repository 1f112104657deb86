#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace velmo::qt {

// Files and folders of the local file system. Reading opens without
// blocking and takes regular files only, so a pipe or a device standing
// under a file's name is refused at once.
//
// Replacing "NAME" writes the new bytes into "NAME.<pid>.<random>.tmp"
// beside it, checks every write, syncs the copy to the disk, renames it over
// NAME and then syncs the folder, so a full disk or a crash leaves NAME
// whole: byte for byte the old file or the new one. A symbolic link under
// the name is followed, through any chain, to the file it names, and that
// file is replaced (or created, when the link dangles); the link itself is
// never replaced. A link into a folder that does not exist fails. The writer holds a lock
// on its copy until the rename, so the next replace of NAME can tell the
// copy of a process that died (and remove it) from one still being written.
//
// The update lock is an advisory lock (flock) on ".NAME.lock" beside the
// file; the system releases it when its process ends, however it ends.
class QtFileSystem : public FileSystem {
  public:
    // Also ignores SIGXFSZ for the process, so that a file-size limit makes
    // a write fail (EFBIG) instead of ending the game.
    explicit QtFileSystem(int lockWaitMs = kLockWaitMs);

    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override;
    FileRead readFile(const Text& path, std::size_t maxBytes) override;
    FileError replaceFile(const Text& path, std::string_view bytes) override;
    HeldFileLock lockForUpdate(const Text& path) override;

    // True when `name` is a copy that a replace of the file named `base`
    // writes (or left behind), as named above; both are bare names.
    static bool isReplacementCopy(std::string_view name, std::string_view base);

  private:
    int lockWaitMs_;
};

}  // namespace velmo::qt

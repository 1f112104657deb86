#pragma once

#include "platform/FileSystem.h"

namespace velmo::qt {

// Files and folders of the local file system. Reading opens without
// blocking and takes regular files only, so a pipe or a device standing
// under a file's name is refused at once; replacing writes a new file
// beside the old one and renames it over the old one only once complete
// (QSaveFile), so a full disk or a crash leaves the old file whole.
class QtFileSystem : public FileSystem {
  public:
    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override;
    FileRead readFile(const Text& path, std::size_t maxBytes) override;
    FileError replaceFile(const Text& path, std::string_view bytes) override;
};

}  // namespace velmo::qt

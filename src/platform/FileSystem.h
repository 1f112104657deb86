#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace velmo {

enum class FileError {
    None,
    NotFound,      // no such file
    NotAFile,      // a folder, device or pipe stands under that name
    AccessDenied,  // no permission to read it, or to write in its folder
    TooLarge,      // larger than the caller's limit
    IoError,       // anything else: a full disk, a read error
};

// What stands under a name in a folder.
enum class EntryKind {
    RegularFile,  // a regular file, or a symbolic link to one
    Other,        // a pipe, socket or device, a link to one of those, or a dangling link
};

// One entry of a folder listing: its bare name and what it is.
struct FolderEntry {
    Text name;
    EntryKind kind = EntryKind::RegularFile;
};

struct FileRead {
    FileError error = FileError::None;
    std::string bytes;  // the whole file when error is None
};

// Folders and files. Relative names resolve against the current working
// folder. Bytes are returned as they stand; text decoding is the caller's.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The entries directly in `folder` other than folders (and links to
    // folders), with their bare names and kinds, in the platform's listing
    // order; empty when the folder cannot be listed.
    virtual std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) = 0;

    // Reads a whole regular file of at most `maxBytes` bytes.
    virtual FileRead readFile(const Text& path, std::size_t maxBytes) = 0;

    // Replaces (or creates) the file with `bytes` atomically: a new file is
    // written beside it and renamed over it only once complete, so a failure
    // at any point leaves the old file whole.
    virtual FileError replaceFile(const Text& path, std::string_view bytes) = 0;
};

}  // namespace velmo

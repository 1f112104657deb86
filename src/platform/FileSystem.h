#pragma once

#include <memory>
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

// A hold on one file for a read, a change and a replace, so that another
// process updating the same file waits until it is released. Released when
// destroyed, and by the system when its process dies, so the hold of a
// crashed game never blocks another.
class FileLock {
  public:
    virtual ~FileLock() = default;
};

struct HeldFileLock {
    FileError error = FileError::None;  // IoError when the file stayed held by another
    std::unique_ptr<FileLock> lock;     // empty where no lock can be had
};

// How long lockForUpdate waits for another holder before it gives up.
// Another game's save holds the file for a few milliseconds; the wait runs
// on the window's thread, so it stays short.
inline constexpr int kLockWaitMs = 300;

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
    // written beside it, every write checked, synced to the disk and renamed
    // over the old one only once complete, so a failure at any point (a full
    // disk, a crash) leaves the old file whole and is reported. Copies that
    // an earlier replace of the same file left behind when its process died
    // are removed; those of a replace still running are not. A symbolic link
    // standing under the name is never replaced: the file it leads to is
    // (created there when the link dangles, NotFound when its folder does not
    // exist), and the link keeps pointing at it.
    virtual FileError replaceFile(const Text& path, std::string_view bytes) = 0;

    // Holds `path` against other processes that hold it the same way, for a
    // read-change-replace; waits a little while another one holds it (a
    // fraction of a second: the caller is the window's thread), then gives
    // up with IoError so the caller can say the file is busy. With no
    // lock to be had (a folder where nothing can be created, a platform
    // without locks) the update goes on unguarded and the replace reports
    // what fails; this default takes none.
    virtual HeldFileLock lockForUpdate(const Text& /*path*/) { return {}; }
};

}  // namespace velmo

#pragma once

#include "win32/WindowsApi.h"

#include <functional>
#include <string_view>

#include "platform/FileSystem.h"

namespace velmo::win32 {

// Folders and files through Windows' wide-character API, so that any
// folder name works, Japanese ones included.
//
// replaceFile writes a new file beside the target, checks every write,
// flushes it to the disk and only then moves it over the target in one
// step (MoveFileExW with replace and write-through). A failure at any point
// deletes the new file and leaves the old one as it was. A target that is
// a link is saved through: the new file goes where the link points and the
// link stays, also when the file it points at is gone. New files that a
// killed replace left behind are removed by the next one.
class Win32FileSystem : public FileSystem {
  public:
    // One write of replaceFile: WriteFile's contract (true when it wrote,
    // the count of bytes written in *written). Tests put failing ones in.
    using WriteFunction =
        std::function<bool(HANDLE file, const char* data, DWORD size, DWORD* written)>;

    Win32FileSystem();
    explicit Win32FileSystem(WriteFunction write);

    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override;
    FileRead readFile(const Text& path, std::size_t maxBytes) override;
    FileError replaceFile(const Text& path, std::string_view bytes) override;
    // An exclusive LockFileEx on ".NAME.lock" (hidden) beside the file a
    // link leads to, waited for at most `lockWaitMs`; Windows releases it
    // when its process ends.
    HeldFileLock lockForUpdate(const Text& path) override;

    // Whether `name` is one of the new files that replaceFile writes beside
    // the file named `base` ("BASE.<pid>-<ticks>-<n>.tmp").
    static bool isReplacementCopy(std::wstring_view name, std::wstring_view base);

    // How long lockForUpdate waits for another game's hold.
    DWORD lockWaitMs = kLockWaitMs;

    // The largest single write.
    static constexpr DWORD kChunkBytes = 1 << 20;

  private:
    WriteFunction write_;
};

// What a Windows error code means to the game.
FileError fileErrorFrom(DWORD error);

}  // namespace velmo::win32

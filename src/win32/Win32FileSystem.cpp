#include "win32/Win32FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "win32/WideText.h"

namespace velmo::win32 {
namespace {

// Closes a file handle when it goes out of scope.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close() {
        if (!valid()) {
            return true;
        }
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE handle_;
};

bool writeFileOnce(HANDLE file, const char* data, DWORD size, DWORD* written) {
    return WriteFile(file, data, size, written, nullptr) != 0;
}

constexpr std::wstring_view kCopySuffix = L".tmp";

// A name for the new file beside the target, unique to this process and
// call: "NAME.<process id>-<milliseconds since start-up>-<attempt>.tmp".
std::wstring siblingName(const std::wstring& target, unsigned attempt) {
    return target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt) +
           std::wstring(kCopySuffix);
}

// The folder part of a path, with its last separator.
std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring baseOf(const std::wstring& path) {
    return path.substr(folderOf(path).size());
}

// The full name of an open file, links resolved ("\\?\C:\..."); empty
// when the system cannot tell it.
std::wstring finalPathOf(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD size =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) {
            return {};
        }
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(size);  // the size asked for, with the terminating zero
    }
    return {};
}

// Where a save of `name` must go: the file it names, with any link
// followed to the file the link points at, so that the link stays a link
// and the records stay in the one file. A link to a file that is gone gets
// that file made, empty, where it points (as on Linux); when the system
// cannot tell where that is, the name is refused rather than replaced.
struct SaveTarget {
    FileError error = FileError::None;
    std::wstring path;
};

SaveTarget resolveSaveTarget(const std::wstring& name) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const FileHandle file(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.valid()) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(file.get(), &info) != 0 &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return {FileError::NotAFile, {}};  // never put a file in place of a folder
        }
        std::wstring finalPath = finalPathOf(file.get());
        return {FileError::None, finalPath.empty() ? name : std::move(finalPath)};
    }
    if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
        return {FileError::None, name};  // the replace itself reports what fails
    }
    // Nothing to open: no file at all, or a link to a file that is gone.
    // Windows still shows such a link; Wine hides a dangling Unix link from
    // every listing, but cannot create a new file under its name.
    bool dangling = GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!dangling) {
        const FileHandle probe(CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                           CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        dangling = !probe.valid() &&
                   (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    if (!dangling) {
        return {FileError::None, name};
    }
    // Opening the link to write makes its file where it points.
    const FileHandle made(CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!made.valid()) {
        return {fileErrorFrom(GetLastError()), {}};
    }
    std::wstring finalPath = finalPathOf(made.get());
    if (finalPath.empty()) {
        return {FileError::NotAFile, {}};
    }
    return {FileError::None, std::move(finalPath)};
}

// Removes the copies of `target` that no running replace holds: their
// writer died between creating and renaming them. A replace holds its copy
// open, sharing nothing but its renaming, from its creation until it is in
// place, so a copy that can be opened alone has no writer any more; it goes
// when that handle closes.
void removeLeftCopies(const std::wstring& target) {
    const std::wstring folder = folderOf(target);
    const std::wstring base = baseOf(target);
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = target + L".*" + std::wstring(kCopySuffix);
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    std::vector<std::wstring> copies;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            Win32FileSystem::isReplacementCopy(entry.cFileName, base)) {
            copies.emplace_back(entry.cFileName);
        }
    } while (FindNextFileW(find, &entry) != 0);
    FindClose(find);
    for (const std::wstring& copy : copies) {
        const FileHandle left(
            CreateFileW((folder + copy).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    }
}

// Holds an exclusive lock on a lock file until destroyed.
class LockFileHold : public FileLock {
  public:
    explicit LockFileHold(HANDLE handle) : handle_(handle) {}
    ~LockFileHold() override {
        OVERLAPPED whole{};
        UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &whole);
        CloseHandle(handle_);
    }
    LockFileHold(const LockFileHold&) = delete;
    LockFileHold& operator=(const LockFileHold&) = delete;

  private:
    HANDLE handle_;
};

// ".NAME.lock" in the folder of `target`.
std::wstring lockFileName(const std::wstring& target) {
    return folderOf(target) + L"." + baseOf(target) + L".lock";
}

}  // namespace

HeldFileLock Win32FileSystem::lockForUpdate(const Text& path) {
    const std::wstring name = toWide(path);
    if (name.empty()) {
        return {};
    }
    const SaveTarget target = resolveSaveTarget(name);
    if (target.error != FileError::None) {
        return {};  // the replace reports what fails
    }
    // Hidden, as a dot file is on Linux: the player has no use for it.
    const std::wstring lockPath = lockFileName(target.path);
    const HANDLE handle = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};  // no lock to be had: the update goes on unguarded
    }
    auto hold = std::make_unique<LockFileHold>(handle);
    const DWORD attributes = GetFileAttributesW(lockPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) == 0) {
        SetFileAttributesW(lockPath.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);  // an older one
    }
    const ULONGLONG started = GetTickCount64();
    DWORD pause = 1;
    for (;;) {
        OVERLAPPED whole{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole) != 0) {
            return {FileError::None, std::move(hold)};
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION) {
            return {};  // a file system without locks
        }
        if (GetTickCount64() - started >= lockWaitMs) {
            return {FileError::IoError, nullptr};
        }
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 20);
    }
}

FileError fileErrorFrom(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE:
            return FileError::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return FileError::AccessDenied;
        case ERROR_DIRECTORY:
            return FileError::NotAFile;
        case ERROR_FILE_TOO_LARGE:
            return FileError::TooLarge;
        default:
            return FileError::IoError;
    }
}

Win32FileSystem::Win32FileSystem() : write_(writeFileOnce) {}

Win32FileSystem::Win32FileSystem(WriteFunction write)
    : write_(write ? std::move(write) : WriteFunction(writeFileOnce)) {}

std::optional<std::vector<FolderEntry>> Win32FileSystem::listFiles(const Text& folder) {
    const std::wstring path = toWide(folder);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return std::nullopt;
    }
    std::wstring pattern = path;
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<FolderEntry> names;
    if (find == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) {
            return names;  // nothing in it at all
        }
        return std::nullopt;
    }
    do {
        // Folders, and links to folders, carry the directory attribute; a
        // device name cannot stand in a folder listing on Windows.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back({fromWide(entry.cFileName), EntryKind::RegularFile});
        }
    } while (FindNextFileW(find, &entry) != 0);
    FindClose(find);
    return names;
}

FileRead Win32FileSystem::readFile(const Text& path, std::size_t maxBytes) {
    const std::wstring name = toWide(path);
    if (name.empty()) {
        return {FileError::NotFound, {}};
    }
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {fileErrorFrom(GetLastError()), {}};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {FileError::NotAFile, {}};
    }
    const FileHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return {fileErrorFrom(GetLastError()), {}};
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {FileError::NotAFile, {}};  // a device or a pipe under that name
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) == 0) {
        return {FileError::IoError, {}};
    }
    if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
        return {FileError::TooLarge, {}};
    }
    // One byte past the limit tells a file that grew since it was measured.
    const std::size_t limit =
        maxBytes < std::numeric_limits<std::size_t>::max() ? maxBytes + 1 : maxBytes;
    FileRead result;
    result.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (result.bytes.size() >= limit) {
                break;
            }
            result.bytes.resize(std::min(limit, result.bytes.size() + 4096));
        }
        const auto want =
            static_cast<DWORD>(std::min<std::size_t>(result.bytes.size() - filled, kChunkBytes));
        DWORD got = 0;
        if (ReadFile(file.get(), result.bytes.data() + filled, want, &got, nullptr) == 0) {
            return {FileError::IoError, {}};
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    if (filled > maxBytes) {
        return {FileError::TooLarge, {}};
    }
    result.bytes.resize(filled);
    return result;
}

FileError Win32FileSystem::replaceFile(const Text& path, std::string_view bytes) {
    const std::wstring name = toWide(path);
    if (name.empty()) {
        return FileError::NotFound;
    }
    const SaveTarget resolved = resolveSaveTarget(name);
    if (resolved.error != FileError::None) {
        return resolved.error;
    }
    const std::wstring& target = resolved.path;

    removeLeftCopies(target);
    // The copy stays open until it has taken the target's place, sharing
    // only its renaming: removeLeftCopies in another game can then tell it
    // from one whose writer died.
    std::wstring sibling;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 16 && created == INVALID_HANDLE_VALUE; ++attempt) {
        sibling = siblingName(target, attempt);
        created = CreateFileW(sibling.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return fileErrorFrom(GetLastError());
        }
    }
    if (created == INVALID_HANDLE_VALUE) {
        return FileError::IoError;
    }
    FileHandle file(created);
    const auto fail = [&](FileError error) {
        file.close();
        DeleteFileW(sibling.c_str());
        return error;
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kChunkBytes));
        DWORD written = 0;
        if (!write_(file.get(), bytes.data() + done, chunk, &written)) {
            const DWORD error = GetLastError();
            return fail(error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL
                            ? FileError::IoError
                            : fileErrorFrom(error));
        }
        if (written == 0 || written > chunk) {
            return fail(FileError::IoError);  // a short write that makes no progress
        }
        done += written;
    }
    if (FlushFileBuffers(file.get()) == 0) {
        return fail(FileError::IoError);
    }
    if (MoveFileExW(sibling.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return fail(fileErrorFrom(GetLastError()));
    }
    file.close();  // in place, with every byte flushed before the move
    return FileError::None;
}

bool Win32FileSystem::isReplacementCopy(std::wstring_view name, std::wstring_view base) {
    // BASE '.' digits '-' digits '-' digits ".tmp", BASE in any case
    if (name.size() <= base.size() + kCopySuffix.size() ||
        CompareStringOrdinal(name.data(), static_cast<int>(base.size()), base.data(),
                             static_cast<int>(base.size()), TRUE) != CSTR_EQUAL ||
        !name.ends_with(kCopySuffix)) {
        return false;
    }
    name.remove_prefix(base.size());
    name.remove_suffix(kCopySuffix.size());
    if (name.front() != L'.') {
        return false;
    }
    name.remove_prefix(1);
    int numbers = 0;
    while (numbers < 3) {
        const std::size_t digits = name.find_first_not_of(L"0123456789");
        const std::size_t end = digits == std::wstring_view::npos ? name.size() : digits;
        if (end == 0) {
            return false;
        }
        ++numbers;
        name.remove_prefix(end);
        if (numbers < 3) {
            if (name.empty() || name.front() != L'-') {
                return false;
            }
            name.remove_prefix(1);
        }
    }
    return name.empty();
}

}  // namespace velmo::win32

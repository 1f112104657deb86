/*
 * Turns file calls into calls to the JavaScript side: a path is cut to its last name, converted to
 * UTF-8 and passed on, and the numeric answer is mapped back to a FileError. Reading, replacing
 * and locking refuse an empty name before the page is asked. Returned buffers and granted locks go
 * into owning objects, which give them back when they are destroyed.
 */
#include "web/WebFileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "web/ServicesBridge.h"

namespace velmo::web {
namespace {

// A buffer that the JavaScript side allocated with malloc.
struct FreeBuffer {
    void operator()(char* data) const { std::free(data); }  // NOLINT(*-no-malloc)
};
using JsBuffer = std::unique_ptr<char, FreeBuffer>;

// Code 5 and any unknown code both come out as IoError.
FileError fileError(int code) {
    switch (code) {
        case 0:
            return FileError::None;
        case 1:
            return FileError::NotFound;
        case 2:
            return FileError::NotAFile;
        case 3:
            return FileError::AccessDenied;
        case 4:
            return FileError::TooLarge;
        default:
            return FileError::IoError;
    }
}

// A held Web Lock, released when destroyed.
class WebLock final : public FileLock {
  public:
    // Takes a handle above zero. A copy would release the same lock twice, so copying is ruled
    // out.
    explicit WebLock(int handle) : handle_(handle) {}
    ~WebLock() override { velmo_lock_release(handle_); }
    WebLock(const WebLock&) = delete;
    WebLock& operator=(const WebLock&) = delete;

  private:
    int handle_;
};

}  // namespace

// "data/kiroku.txt" gives "kiroku.txt", while "data/" gives an empty name.
Text WebFileSystem::bareName(const Text& path) {
    const std::size_t cut = path.find_last_of(u"/\\");
    return cut == Text::npos ? path : path.substr(cut + 1);
}

std::optional<std::vector<FolderEntry>> WebFileSystem::listFiles(const Text& /*folder*/) {
    const JsBuffer names(velmo_files_list());
    std::vector<FolderEntry> listed;
    if (!names) {
        return listed;
    }
    const std::string_view all(names.get());
    std::size_t start = 0;
    while (start < all.size()) {
        // The last name may lack a line feed: find then gives npos, which min turns into the size.
        // With "a", a line feed and "b", the second name ends at 3 and start becomes 4, ending the
        // loop.
        const std::size_t end = std::min(all.find('\n', start), all.size());
        if (end > start) {
            listed.push_back({fromUtf8(all.substr(start, end - start)), EntryKind::RegularFile});
        }
        start = end + 1;
    }
    return listed;
}

FileRead WebFileSystem::readFile(const Text& path, std::size_t maxBytes) {
    const Text name = bareName(path);
    if (name.empty()) {
        return {FileError::NotFound, {}};
    }
    char* data = nullptr;
    std::size_t size = 0;
    const int code = velmo_file_read(toUtf8(name).c_str(), maxBytes, &data, &size);
    // Ownership is taken before the code is looked at, so a buffer that came with an error is
    // freed too.
    const JsBuffer owned(data);
    FileRead result{fileError(code), {}};
    if (result.error == FileError::None && owned) {
        result.bytes.assign(owned.get(), size);
    }
    return result;
}

FileError WebFileSystem::replaceFile(const Text& path, std::string_view bytes) {
    const Text name = bareName(path);
    if (name.empty()) {
        return FileError::NotFound;
    }
    return fileError(velmo_file_replace(toUtf8(name).c_str(), bytes.data(), bytes.size()));
}

HeldFileLock WebFileSystem::lockForUpdate(const Text& path) {
    const Text name = bareName(path);
    if (name.empty()) {
        return {};
    }
    const int handle = velmo_lock_acquire(toUtf8(name).c_str(), kLockWaitMs);
    if (handle < 0) {
        return {FileError::IoError, nullptr};
    }
    // A browser without locks gives the same default result as an empty name, unlike the IoError
    // of a wait that ran out.
    if (handle == 0) {
        return {};
    }
    return {FileError::None, std::make_unique<WebLock>(handle)};
}

}  // namespace velmo::web

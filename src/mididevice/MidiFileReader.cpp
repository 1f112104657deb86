#include "mididevice/MidiFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <type_traits>
#include <utility>

#include "mididevice/MciError.h"
#include "platform/FileDescriptor.h"

namespace velmo::mididevice {

namespace {

bool acceptable(const struct stat& info, std::size_t maxBytes) {
    return S_ISREG(info.st_mode) && info.st_size > 0 &&
           static_cast<std::make_unsigned_t<off_t>>(info.st_size) <= maxBytes;
}

}  // namespace

MidiFileRead readMidiFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return {mcierror::kFileNotFound, {}};
    }
    // Look before opening: opening a pipe or a device can block or have
    // effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {mcierror::kFileNotFound, {}};
    }
    if (!acceptable(info, maxBytes)) {
        return {mcierror::kInvalidFile, {}};
    }
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        return {errno == ENOENT ? mcierror::kFileNotFound : mcierror::kInvalidFile, {}};
    }
    // The name may have been replaced between the look and the open.
    if (::fstat(file.get(), &info) != 0 || !acceptable(info, maxBytes)) {
        return {mcierror::kInvalidFile, {}};
    }

    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled == 0) {
        return {mcierror::kInvalidFile, {}};
    }
    bytes.resize(filled);  // a file that shrank while it was read is judged by what was read
    return {mcierror::kNone, std::move(bytes)};
}

}  // namespace velmo::mididevice

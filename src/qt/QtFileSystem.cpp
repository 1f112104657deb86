#include "qt/QtFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/FileDescriptor.h"
#include "qt/QtText.h"

namespace velmo::qt {
namespace {

FileError errorFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::AccessDenied;
        case EISDIR:
        case ENXIO:
        case ELOOP:
            return FileError::NotAFile;
        case EFBIG:
            return FileError::TooLarge;
        default:
            return FileError::IoError;
    }
}

// Why a file could not be written under `path`, judged from its folder.
FileError writeFailure(const QString& path) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        return FileError::NotAFile;
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists()) {
        return FileError::NotFound;
    }
    if (!folder.isDir()) {
        return FileError::NotAFile;
    }
    if (!folder.isWritable() || (target.exists() && !target.isWritable())) {
        return FileError::AccessDenied;
    }
    return FileError::IoError;
}

}  // namespace

std::optional<std::vector<FolderEntry>> QtFileSystem::listFiles(const Text& folder) {
    const QDir dir(toQString(folder));
    const QFileInfo info(dir.path());
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        return std::nullopt;
    }
    std::vector<FolderEntry> listed;
    // System entries are pipes, sockets, devices and dangling links.
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    listed.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        // What the name leads to, following links: a link counts as the
        // file it points at.
        struct stat status {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const bool known = ::stat(path.constData(), &status) == 0;
        if (known && S_ISDIR(status.st_mode)) {
            continue;  // became a folder since it was listed
        }
        const bool regular = known && S_ISREG(status.st_mode);
        listed.push_back({fromQString(name), regular ? EntryKind::RegularFile : EntryKind::Other});
    }
    return listed;
}

FileRead QtFileSystem::readFile(const Text& path, std::size_t maxBytes) {
    const QByteArray name = QFile::encodeName(toQString(path));
    if (name.isEmpty()) {
        return {FileError::NotFound, {}};
    }
    // Judge the kind before opening: opening a device can have effects of
    // its own. The non-blocking open keeps a pipe that appears meanwhile
    // from blocking, and the second look judges what was really opened.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return {errorFromErrno(errno), {}};
    }
    if (!S_ISREG(status.st_mode)) {
        return {FileError::NotAFile, {}};
    }
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return {errorFromErrno(errno), {}};
    }
    if (::fstat(fd.get(), &status) != 0) {
        return {FileError::IoError, {}};
    }
    if (!S_ISREG(status.st_mode)) {
        return {FileError::NotAFile, {}};
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return {FileError::TooLarge, {}};
    }
    // One byte past the limit tells a file that grew too large.
    const std::size_t probe =
        maxBytes < std::numeric_limits<std::size_t>::max() ? maxBytes + 1 : maxBytes;
    FileRead result;
    result.bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            // The file may have grown since it was measured: read on, in
            // steps, up to one byte past the limit.
            if (result.bytes.size() > maxBytes) {
                return {FileError::TooLarge, {}};
            }
            result.bytes.resize(std::min(probe, result.bytes.size() + 4096));
        }
        const ssize_t got =
            ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {FileError::IoError, {}};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) {
        return {FileError::TooLarge, {}};
    }
    result.bytes.resize(filled);
    return result;
}

FileError QtFileSystem::replaceFile(const Text& path, std::string_view bytes) {
    const QString name = toQString(path);
    if (name.isEmpty()) {
        return FileError::NotFound;
    }
    const QFileInfo target(name);
    if (target.exists() && !target.isFile()) {
        return FileError::NotAFile;  // never put a file in place of a folder, pipe or device
    }
    QSaveFile file(name);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return writeFailure(name);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return FileError::IoError;
    }
    if (!file.commit()) {
        return file.error() == QFileDevice::RenameError ? writeFailure(name) : FileError::IoError;
    }
    return FileError::None;
}

}  // namespace velmo::qt

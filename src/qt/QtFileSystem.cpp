#include "qt/QtFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// Why a file could not be created or renamed: the errno of the failed call.
// A size limit (EFBIG) is a failed write like a full disk, not a file too
// large to read; the rest reads as for any file.
FileError writeFailure(int error) {
    switch (error) {
        case EFBIG:
        case ENXIO:
        case ELOOP:
            return FileError::IoError;
        default:
            return errorFromErrno(error);
    }
}

// A file named by the caller, with symbolic links followed to the file they
// name, as its folder and bare name (both in the file system's encoding).
struct Target {
    QByteArray folder;
    QByteArray base;

    QByteArray path() const { return folder + '/' + base; }
    QByteArray sibling(const QByteArray& name) const { return folder + '/' + name; }
};

// The most links followed from one name, as the system's own limit.
constexpr int kMaxLinks = 40;

std::optional<Target> resolve(const Text& path) {
    QString name = toQString(path);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // A link leads to the file it names, even one that does not exist yet:
    // the new file is made there, and the link stays as the player made it.
    QFileInfo info(name);
    for (int followed = 0; info.isSymLink(); ++followed) {
        if (followed == kMaxLinks) {
            return std::nullopt;
        }
        info = QFileInfo(info.symLinkTarget());
    }
    const QString base = info.fileName();
    if (base.isEmpty()) {
        return std::nullopt;
    }
    return Target{QFile::encodeName(info.absolutePath()), QFile::encodeName(base)};
}

// The lock and the copies of NAME: ".NAME.lock" and "NAME.<pid>.<6 letters or digits>.tmp".
constexpr std::string_view kCopySuffix = ".tmp";
constexpr int kCopyRandomLetters = 6;

QByteArray lockName(const QByteArray& base) {
    return '.' + base + ".lock";
}

QByteArray copyName(const QByteArray& base) {
    static constexpr char kLetters[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray name = base + '.' + QByteArray::number(static_cast<qint64>(::getpid())) + '.';
    for (int i = 0; i < kCopyRandomLetters; ++i) {
        name += kLetters[QRandomGenerator::global()->bounded(int{sizeof kLetters} - 1)];
    }
    return name + QByteArray(kCopySuffix.data(), static_cast<qsizetype>(kCopySuffix.size()));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the copies of `target` that no running replace holds: their
// writer died between creating and renaming them. A copy whose lock is held
// belongs to a replace in progress (in this process or another) and stays.
void removeLeftCopies(const Target& target) {
    DIR* folder = ::opendir(target.folder.constData());
    if (folder == nullptr) {
        return;
    }
    const std::string base = target.base.toStdString();
    std::vector<QByteArray> copies;
    while (const dirent* entry = ::readdir(folder)) {
        if (QtFileSystem::isReplacementCopy(entry->d_name, base)) {
            copies.emplace_back(entry->d_name);
        }
    }
    ::closedir(folder);
    for (const QByteArray& name : copies) {
        const QByteArray path = target.sibling(name);
        const FileDescriptor fd(
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Still the file that was judged, and not a fresh copy under a reused name.
        struct stat named {};
        if (::lstat(path.constData(), &named) == 0 && sameFile(named, opened)) {
            ::unlink(path.constData());
        }
    }
}

struct Copy {
    Copy(int descriptor, QByteArray name, int failure)
        : fd(descriptor), path(std::move(name)), error(failure) {}
    FileDescriptor fd;
    QByteArray path;
    int error;  // errno of a failed create
};

// Creates a new copy beside `target`, held by this process: its lock is
// taken at once, and the name checked afterwards in case another replace
// judged the copy as left behind in between and removed it.
std::unique_ptr<Copy> createCopy(const Target& target) {
    constexpr int kTries = 16;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        QByteArray path = target.sibling(copyName(target.base));
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::make_unique<Copy>(-1, QByteArray(), errno);
        }
        auto copy = std::make_unique<Copy>(fd, std::move(path), 0);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            continue;  // judged left behind by another replace, which removes it
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(copy->path.constData(), &named) == 0 &&
            sameFile(opened, named)) {
            return copy;
        }
    }
    return std::make_unique<Copy>(-1, QByteArray(), EEXIST);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The update lock: an open lock file with flock held on it.
class FlockLock : public FileLock {
  public:
    explicit FlockLock(int fd) : fd_(fd) {}

  private:
    FileDescriptor fd_;
};

}  // namespace

QtFileSystem::QtFileSystem(int lockWaitMs) : lockWaitMs_(lockWaitMs) {
    // A write past a size limit (ulimit -f) raises SIGXFSZ, which would end
    // the game; ignored, the write fails with EFBIG and the replace reports
    // it as it does a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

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
    const std::optional<Target> target = resolve(path);
    if (!target) {
        return FileError::NotFound;
    }
    const QByteArray finalPath = target->path();
    struct stat old {};
    const bool exists = ::stat(finalPath.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return FileError::NotAFile;  // never put a file in place of a folder, pipe or device
    }

    removeLeftCopies(*target);
    const std::unique_ptr<Copy> copy = createCopy(*target);
    if (copy->fd.get() < 0) {
        return writeFailure(copy->error);
    }
    auto fail = [&copy](FileError error) {
        ::unlink(copy->path.constData());
        return error;
    };
    if (exists) {
        ::fchmod(copy->fd.get(), old.st_mode & 07777);  // keep the old file's permissions
    }
    // Every byte on the disk before the new file takes the old one's place:
    // a write past a full disk or a size limit fails here, not after the rename.
    if (!writeAll(copy->fd.get(), bytes) || ::fsync(copy->fd.get()) != 0) {
        return fail(FileError::IoError);
    }
    if (::rename(copy->path.constData(), finalPath.constData()) != 0) {
        return fail(writeFailure(errno));
    }
    // The rename is on the disk once the folder is. From here the new file is
    // in place whatever the folder's sync says, and reporting a failure would
    // only invite a second save of the same line.
    const FileDescriptor folder(
        ::open(target->folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) {
        ::fsync(folder.get());
    }
    return FileError::None;
}

HeldFileLock QtFileSystem::lockForUpdate(const Text& path) {
    const std::optional<Target> target = resolve(path);
    if (!target) {
        return {};
    }
    const QByteArray lockPath = target->sibling(lockName(target->base));
    int fd =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // Another user's lock file, or a read-only folder: a lock needs no writing.
        fd = ::open(lockPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        return {};
    }
    auto lock = std::make_unique<FlockLock>(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    QElapsedTimer waited;
    waited.start();
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return {FileError::None, std::move(lock)};
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return {};  // a file system without locks
        }
        if (waited.elapsed() >= lockWaitMs_) {
            return {FileError::IoError, nullptr};
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool QtFileSystem::isReplacementCopy(std::string_view name, std::string_view base) {
    // BASE '.' digits '.' six letters or digits ".tmp"
    if (!name.starts_with(base) || !name.ends_with(kCopySuffix)) {
        return false;
    }
    name.remove_prefix(base.size());
    name.remove_suffix(kCopySuffix.size());
    if (name.size() < 3 + kCopyRandomLetters || name.front() != '.') {
        return false;
    }
    name.remove_prefix(1);
    const std::string_view random = name.substr(name.size() - kCopyRandomLetters);
    name.remove_suffix(kCopyRandomLetters);
    if (!name.ends_with('.')) {
        return false;
    }
    name.remove_suffix(1);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isAlnum = [&](char c) {
        return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return !name.empty() && std::all_of(name.begin(), name.end(), isDigit) &&
           std::all_of(random.begin(), random.end(), isAlnum);
}

}  // namespace velmo::qt

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <string>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "qt/QtFileSystem.h"
#include "qt/QtText.h"
#include "text/AnsiCodec.h"

namespace velmo::test {
namespace {

struct Files : ::testing::Test {
    Text path(const char* name) const { return fromUtf8(folder.filePath(name).toStdString()); }
    void write(const char* name, const std::string& bytes) const {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string contents(const char* name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("?");
    }

    QTemporaryDir folder;
    qt::QtFileSystem files;
};

TEST_F(Files, Cp932TextRoundTripsByteForByte) {
    struct Case {
        const char16_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"ＣＤ－ＲＯＭ", "\x82\x62\x82\x63\x81\x7C\x82\x71\x82\x6E\x82\x6C"},
        {u"～", "\x81\x60"},
        {u"￥", "\x81\x8F"},
        {u"Normal\t30\t1234\r\n", "Normal\t30\t1234\r\n"},
    };
    for (const Case& c : cases) {
        const auto encoded = ansi::encode(c.text);
        ASSERT_TRUE(encoded.has_value());
        ASSERT_EQ(files.replaceFile(path("kiroku.txt"), *encoded), FileError::None);
        EXPECT_EQ(contents("kiroku.txt"), c.bytes);
        const FileRead read = files.readFile(path("kiroku.txt"), 1 << 20);
        ASSERT_EQ(read.error, FileError::None);
        EXPECT_EQ(ansi::decode(read.bytes), Text(c.text));
    }
}

TEST_F(Files, ListingHasTheFilesOnlyWithBareNames) {
    write("theme.mid", "MThd");
    write(".hidden", "");
    write("tsuser.txt", "");
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub.mid"));
    write("sub.mid/inner.mid", "");
    const auto listed = files.listFiles(fromUtf8(folder.path().toStdString()));
    ASSERT_TRUE(listed.has_value());
    std::vector<Text> names;
    for (const FolderEntry& entry : *listed) {
        names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Text>{u".hidden", u"theme.mid", u"tsuser.txt"}));
    EXPECT_FALSE(files.listFiles(path("missing")).has_value());
}

TEST_F(Files, RelativeNamesResolveAgainstTheWorkingFolder) {
    write("tsuser.txt", "word");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const FileRead read = files.readFile(u"tsuser.txt", 100);
    const auto listed = files.listFiles(u".");
    QDir::setCurrent(before);
    EXPECT_EQ(read.bytes, "word");
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().name, u"tsuser.txt");
}

// Every kind of entry a folder can hold, each under a ".mid" name.
TEST_F(Files, ListingTellsRegularFilesAndLinksToThemFromEverythingElse) {
    const auto at = [this](const char* name) { return folder.filePath(name).toLocal8Bit(); };
    write("file.mid", "MThd");
    ASSERT_EQ(::symlink(at("file.mid").constData(), at("link.mid").constData()), 0);
    ASSERT_EQ(::mkfifo(at("fifo.mid").constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", at("device.mid").constData()), 0);
    ASSERT_EQ(::symlink(at("missing").constData(), at("dangling.mid").constData()), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.mid"));
    ASSERT_EQ(::symlink(at("folder.mid").constData(), at("folderlink.mid").constData()), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = at("socket.mid");
    ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const bool bound =
        ::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socketFd);
    ASSERT_TRUE(bound);

    const auto listed = files.listFiles(fromUtf8(folder.path().toStdString()));
    ASSERT_TRUE(listed.has_value());
    std::map<Text, EntryKind> kinds;
    for (const FolderEntry& entry : *listed) {
        kinds[entry.name] = entry.kind;
    }
    const std::map<Text, EntryKind> expected = {
        {u"file.mid", EntryKind::RegularFile}, {u"link.mid", EntryKind::RegularFile},
        {u"fifo.mid", EntryKind::Other},       {u"device.mid", EntryKind::Other},
        {u"dangling.mid", EntryKind::Other},   {u"socket.mid", EntryKind::Other},
    };
    EXPECT_EQ(kinds, expected);
}

TEST_F(Files, ReadingRefusesWhatIsNoRegularFileAtOnce) {
    ASSERT_EQ(::mkfifo(folder.filePath("kiroku.txt").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("tsuser.txt"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(files.readFile(path("kiroku.txt"), 100).error, FileError::NotAFile);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(files.readFile(path("tsuser.txt"), 100).error, FileError::NotAFile);
    EXPECT_EQ(files.readFile(u"/dev/null", 100).error, FileError::NotAFile);
    EXPECT_EQ(files.replaceFile(path("tsuser.txt"), "x"), FileError::NotAFile);
    EXPECT_EQ(files.replaceFile(path("kiroku.txt"), "x"), FileError::NotAFile);
}

TEST_F(Files, ReadingReportsMissingAndOversizedFiles) {
    write("big.txt", std::string(101, 'x'));
    write("fits.txt", std::string(100, 'x'));
    write("empty.txt", "");
    EXPECT_EQ(files.readFile(path("none.txt"), 100).error, FileError::NotFound);
    EXPECT_EQ(files.readFile(path("none/x.txt"), 100).error, FileError::NotFound);
    EXPECT_EQ(files.readFile(path("big.txt"), 100).error, FileError::TooLarge);
    const FileRead fits = files.readFile(path("fits.txt"), 100);
    EXPECT_EQ(fits.error, FileError::None);
    EXPECT_EQ(fits.bytes.size(), 100u);
    const FileRead empty = files.readFile(path("empty.txt"), 100);
    EXPECT_EQ(empty.error, FileError::None);
    EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(Files, PermissionsAreReported) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
    }
    write("locked.txt", "x");
    QFile::setPermissions(folder.filePath("locked.txt"), QFile::WriteOwner);
    EXPECT_EQ(files.readFile(path("locked.txt"), 100).error, FileError::AccessDenied);
    ASSERT_TRUE(QDir(folder.path()).mkdir("readonly"));
    QFile::setPermissions(folder.filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(files.replaceFile(path("readonly/kiroku.txt"), "x"), FileError::AccessDenied);
    QFile::setPermissions(folder.filePath("readonly"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Files, ReplacingIntoAMissingFolderFails) {
    EXPECT_EQ(files.replaceFile(path("none/kiroku.txt"), "x"), FileError::NotFound);
}

// Caps the size of files this process may write, as a full disk would, and
// lifts the cap again. SIGXFSZ is ignored meanwhile, so an over-long write
// fails with EFBIG instead of ending the process; this holds for the
// superuser too.
class FileSizeCap {
  public:
    explicit FileSizeCap(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved_;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(Files, AFailedReplaceLeavesTheOldFileWhole) {
    std::string old;
    for (int line = 0; line < 100; ++line) {
        old += "Normal\t30\t1234\t2026/12/20 0:46:02\r\n";
    }
    write("kiroku.txt", old);
    const std::string longer = std::string(std::size_t{64} * 1024, 'x') + old;
    FileError result;
    {
        const FileSizeCap cap(rlim_t{16} * 1024);
        result = files.replaceFile(path("kiroku.txt"), longer);
    }
    EXPECT_EQ(result, FileError::IoError);
    EXPECT_EQ(contents("kiroku.txt"), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kiroku.txt")});

    EXPECT_EQ(files.replaceFile(path("kiroku.txt"), longer), FileError::None);
    EXPECT_EQ(contents("kiroku.txt"), longer);
}

}  // namespace
}  // namespace velmo::test

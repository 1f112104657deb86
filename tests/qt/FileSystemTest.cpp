#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "ChildProcess.h"
#include "form/Scheduler.h"
#include "platform/FileDescriptor.h"
#include "play/Form1.h"
#include "play/Levels.h"
#include "qt/QtFileSystem.h"
#include "qt/QtText.h"
#include "support/TestRuntime.h"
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

// The names in the test's folder, sorted, joined by blanks.
std::string namesIn(const QTemporaryDir& folder) {
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

std::string recordLines(int count, int from = 0) {
    std::string lines;
    for (int line = from; line < from + count; ++line) {
        lines += "Normal\t30\t" + std::to_string(line) + "\t2026/12/20 0:46:02\r\n";
    }
    return lines;
}

// A replace that cannot write every byte (a full disk, here a size cap of
// the writing process) reports the failure and leaves the old file byte for
// byte, also when the whole new file is smaller than any write buffer, and
// leaves no copy behind.
TEST_F(Files, AReplaceThatCannotWriteEveryByteLeavesTheOldFile) {
    struct Case {
        const char* label;
        std::size_t oldSize;  // 0: no old file
        std::size_t newSize;
        rlim_t cap;
        FileError result;
    };
    constexpr std::size_t kKiB = 1024;
    const Case cases[] = {
        {"small file, below any buffer", 8 * kKiB, 12 * kKiB, 10 * kKiB, FileError::IoError},
        {"a few bytes over", 100, 200, 150, FileError::IoError},
        {"first save, nothing fits", 0, 4 * kKiB, kKiB, FileError::IoError},
        {"large file", 40 * kKiB, 80 * kKiB, 64 * kKiB, FileError::IoError},
        {"exactly fits", 1024, 2048, 2048, FileError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(folder.filePath("kiroku.txt"));
        const std::string old =
            recordLines(static_cast<int>(c.oldSize / 36 + 1)).substr(0, c.oldSize);
        if (c.oldSize > 0) {
            write("kiroku.txt", old);
        }
        std::string replacement = recordLines(static_cast<int>(c.newSize / 36 + 1), 100);
        replacement.resize(c.newSize, 'x');
        const int result = runInChild([&] {
            capFileSize(c.cap);
            return static_cast<int>(files.replaceFile(path("kiroku.txt"), replacement));
        });
        EXPECT_EQ(result, static_cast<int>(c.result));
        if (c.result == FileError::None) {
            EXPECT_TRUE(contents("kiroku.txt") == replacement);
        } else if (c.oldSize > 0) {
            // Byte for byte; the sizes first, to keep a failure's report short.
            EXPECT_EQ(contents("kiroku.txt").size(), old.size());
            EXPECT_TRUE(contents("kiroku.txt") == old);
        } else {
            EXPECT_FALSE(QFile::exists(folder.filePath("kiroku.txt")));
        }
        EXPECT_EQ(namesIn(folder),
                  c.oldSize > 0 || c.result == FileError::None ? "kiroku.txt" : "");
    }
}

TEST_F(Files, AReplaceKeepsThePermissionsAndFollowsALink) {
    write("real.txt", "old");
    QFile::setPermissions(folder.filePath("real.txt"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(folder.filePath("real.txt"), folder.filePath("kiroku.txt")));
    ASSERT_EQ(files.replaceFile(path("kiroku.txt"), "new"), FileError::None);
    EXPECT_TRUE(QFileInfo(folder.filePath("kiroku.txt")).isSymLink());
    EXPECT_EQ(contents("real.txt"), "new");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.filePath("real.txt")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A size limit set on the game from outside (ulimit -f, prlimit) reads as a
// failed write, as a full disk does: the file system keeps the signal that
// such a write raises from ending the game, which the child here does not
// ignore on its own.
TEST_F(Files, ASizeLimitIsAFailedWriteNotTheGamesEnd) {
    const std::string old = recordLines(300);
    write("kiroku.txt", old);
    const int result = runInChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        qt::QtFileSystem disk;
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = old.size() / 2;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return static_cast<int>(disk.replaceFile(path("kiroku.txt"), "new line\r\n" + old));
    });
    EXPECT_EQ(result, static_cast<int>(FileError::IoError));
    EXPECT_TRUE(contents("kiroku.txt") == old);
    EXPECT_EQ(namesIn(folder), "kiroku.txt");
}

// A link named like the file is followed to where it points, also when
// nothing is there yet and through a chain of links: the link stays a link
// and the bytes land where it leads. A link into a folder that does not
// exist is refused, and the link is left as it was.
TEST_F(Files, AReplaceThroughADanglingLinkWritesWhereItPoints) {
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> links;  // link name, what it points to
        const char* lands;                                       // where the bytes go, or null
        FileError result;
    };
    const Case cases[] = {
        {"a link to a missing file",
         {{"kiroku.txt", "records/real.txt"}},
         "records/real.txt",
         FileError::None},
        {"a relative link",
         {{"kiroku.txt", "records/../records/real.txt"}},
         "records/real.txt",
         FileError::None},
        {"a chain of links",
         {{"kiroku.txt", "middle.txt"}, {"middle.txt", "records/real.txt"}},
         "records/real.txt",
         FileError::None},
        {"a link into a missing folder",
         {{"kiroku.txt", "nowhere/real.txt"}},
         nullptr,
         FileError::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir place;
        ASSERT_TRUE(QDir(place.path()).mkdir("records"));
        for (const auto& [name, to] : c.links) {
            ASSERT_EQ(::symlink(to, QFile::encodeName(place.filePath(name)).constData()), 0);
        }
        const Text kiroku = fromUtf8(place.filePath("kiroku.txt").toStdString());

        EXPECT_EQ(files.replaceFile(kiroku, "new"), c.result);
        for (const auto& [name, to] : c.links) {
            std::array<char, 256> target{};
            const ssize_t length = ::readlink(QFile::encodeName(place.filePath(name)).constData(),
                                              target.data(), target.size());
            EXPECT_EQ(std::string(target.data(), length > 0 ? std::size_t(length) : 0), to)
                << name << " is still the same link";
        }
        if (c.lands != nullptr) {
            QFile landed(place.filePath(c.lands));
            ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
            EXPECT_EQ(landed.readAll().toStdString(), "new");
            const FileRead read = files.readFile(kiroku, 100);
            EXPECT_EQ(read.error, FileError::None);
            EXPECT_EQ(read.bytes, "new");
        }
    }
}

// The whole save on a full disk, from the button through the real file
// service: the player is told, the button stays ready, the records stay
// byte for byte, and a click once there is room saves.
TEST_F(Files, OnAFullDiskTheGameKeepsItsRecordsAndTheButton) {
    const std::string old = recordLines(150);  // about 5 KiB, below any write buffer
    write("kiroku.txt", old);
    const int status = runInChild([&] {
        if (!QDir::setCurrent(folder.path())) {
            return 2;
        }
        TestRuntime services;
        qt::QtFileSystem disk;
        Runtime runtime{services.beeper, services.messageBox, services.settings,
                        services.random, services.shell,      services.process,
                        services.clock,  services.locale,     disk,
                        services.paths,  services.mci,        services.windows,
                        services.desktop};
        form::Scheduler scheduler;
        play::Form1 game(runtime, scheduler);
        game.window().load();
        services.random.fallback = 0.5F;
        game.startLevel(play::kNormal);
        scheduler.advanceBy(3000);
        game.state.nokorikazu = 1;
        game.teki.setCaption(u"最後");
        game.jiki.setText(u"最後");
        scheduler.advanceBy(10);
        EXPECT_TRUE(game.hozon.enabled());

        capFileSize(old.size() + 40);  // the record line does not fit
        game.hozon.click();
        EXPECT_EQ(services.messageBox.messages,
                  std::vector<Text>{u"記録ファイル kiroku.txt "
                                    u"に書き込めませんでした。記録は保存されていません。"});
        EXPECT_EQ(game.hozon.caption(), u"保存する");
        EXPECT_TRUE(game.hozon.enabled());
        EXPECT_TRUE(game.hozon.visible());
        EXPECT_TRUE(contents("kiroku.txt") == old);

        uncapFileSize();
        game.hozon.click();
        EXPECT_EQ(game.hozon.caption(), u"保存完了！");
        EXPECT_FALSE(game.hozon.enabled());
        EXPECT_EQ(services.messageBox.messages.size(), 1u);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    const std::string saved = contents("kiroku.txt");
    const std::string line = saved.substr(0, saved.find("\r\n") + 2);
    EXPECT_TRUE(line.starts_with("\x83\x8C\x83\x78\x83\x8B\x81\x81 Normal")) << line;
    EXPECT_TRUE(saved == line + old);
    EXPECT_EQ(namesIn(folder), ".kiroku.txt.lock kiroku.txt");
}

// Copies a replace left behind when its process died are removed by the
// next replace of the same file; a copy whose writer still holds it, the
// copies of other files and files that only look alike are left alone.
TEST_F(Files, TheNextReplaceRemovesCopiesLeftByADeadProcess) {
    write("kiroku.txt", "old");
    const char* dead[] = {"kiroku.txt.4242.aB3xYz.tmp", "kiroku.txt.1.000000.tmp"};
    const char* kept[] = {
        "kiroku.txt.bak",
        "kiroku.txt.4242.tmp",
        "kiroku.txt.x1.aB3xYz.tmp",
        "kiroku.txt.1.aB3xY.tmp",
        "other.txt.4242.aB3xYz.tmp",
        "kiroku.txt.4242.aB3x-z.tmp",
        "kiroku.txt.4242.aB3xYz.tmp.old",
    };
    for (const char* name : dead) {
        write(name, "a full copy");
    }
    for (const char* name : kept) {
        write(name, "the player's own");
    }
    // A copy that a replace in another process is writing: it holds the copy.
    write("kiroku.txt.777.Writer.tmp", "being written");
    const FileDescriptor writer(::open(
        QFile::encodeName(folder.filePath("kiroku.txt.777.Writer.tmp")).constData(), O_RDONLY));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX | LOCK_NB), 0);

    ASSERT_EQ(files.replaceFile(path("kiroku.txt"), "new"), FileError::None);
    QStringList expected{"kiroku.txt", "kiroku.txt.777.Writer.tmp"};
    for (const char* name : kept) {
        expected << QString::fromLatin1(name);
    }
    expected.sort();
    EXPECT_EQ(namesIn(folder), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(contents("kiroku.txt.777.Writer.tmp"), "being written");

    ::flock(writer.get(), LOCK_UN);
    ASSERT_EQ(files.replaceFile(path("kiroku.txt"), "newer"), FileError::None);
    expected.removeOne("kiroku.txt.777.Writer.tmp");
    EXPECT_EQ(namesIn(folder), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(contents("kiroku.txt"), "newer");
}

// The update lock: a second holder waits and then gives up while the first
// holds it, and gets it once it is released, by its holder or by the death
// of the holder's process.
TEST_F(Files, TheUpdateLockWaitsForItsHolderAndDiesWithIt) {
    qt::QtFileSystem waiting(200);
    {
        const HeldFileLock first = files.lockForUpdate(path("kiroku.txt"));
        ASSERT_EQ(first.error, FileError::None);
        ASSERT_NE(first.lock, nullptr);
        EXPECT_TRUE(QFile::exists(folder.filePath(".kiroku.txt.lock")));
        const HeldFileLock second = waiting.lockForUpdate(path("kiroku.txt"));
        EXPECT_EQ(second.error, FileError::IoError);
        EXPECT_EQ(second.lock, nullptr);
        // Another file's lock is another lock.
        EXPECT_EQ(waiting.lockForUpdate(path("tsuser.txt")).error, FileError::None);
    }
    EXPECT_NE(waiting.lockForUpdate(path("kiroku.txt")).lock, nullptr);

    // The game's own wait is short: the save runs on the window's thread,
    // which must not stand still for long while another game holds the file.
    {
        const HeldFileLock first = files.lockForUpdate(path("kiroku.txt"));
        ASSERT_NE(first.lock, nullptr);
        qt::QtFileSystem game;
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(game.lockForUpdate(path("kiroku.txt")).error, FileError::IoError);
        EXPECT_LT(waited.elapsed(), 2500) << "a held file freezes the window";
    }

    // A holder killed while it holds the lock.
    const int killed = runInChild([&] {
        const HeldFileLock held = files.lockForUpdate(path("kiroku.txt"));
        if (held.lock == nullptr) {
            return 1;
        }
        ::raise(SIGKILL);
        return 2;
    });
    EXPECT_EQ(killed, 128 + SIGKILL);
    qt::QtFileSystem impatient(0);
    const HeldFileLock after = impatient.lockForUpdate(path("kiroku.txt"));
    EXPECT_EQ(after.error, FileError::None);
    EXPECT_NE(after.lock, nullptr);
}

// What the game's save does: hold, read, put a line first, replace.
FileError prependLine(FileSystem& files, const Text& path, const std::string& line) {
    const HeldFileLock held = files.lockForUpdate(path);
    if (held.error != FileError::None) {
        return held.error;
    }
    FileRead old = files.readFile(path, std::size_t{1} << 24);
    if (old.error != FileError::None && old.error != FileError::NotFound) {
        return old.error;
    }
    return files.replaceFile(path, line + old.bytes);
}

// Two games saving into one folder at the same time lose no line. Each
// saves 150 times in a row, far more often than a player can, so each waits
// for the lock longer than the game's own short wait.
TEST_F(Files, TwoProcessesSavingAtOnceLoseNoLine) {
    constexpr int kSaves = 150;
    qt::QtFileSystem patient(60000);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    auto saver = [&](char who) {
        return [&, who] {
            ::close(go[1]);
            char start = 0;
            if (::read(go[0], &start, 1) != 0) {
                return 3;
            }
            for (int n = 1; n <= kSaves; ++n) {
                const std::string line = std::string(1, who) + " " + std::to_string(n) + "\r\n";
                if (prependLine(patient, path("kiroku.txt"), line) != FileError::None) {
                    return 1;
                }
            }
            return 0;
        };
    };
    // Both wait on the pipe and start together when it closes.
    std::vector<pid_t> children;
    for (char who : {'A', 'B'}) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::_exit(saver(who)());
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    // Every line of both, each once, each game's newest first.
    std::map<char, std::vector<int>> seen;
    const std::string file = contents("kiroku.txt");
    std::size_t lines = 0;
    for (std::size_t pos = 0; pos < file.size();) {
        const std::size_t end = file.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = file.substr(pos, end - pos);
        seen[line[0]].push_back(std::stoi(line.substr(2)));
        pos = end + 2;
        ++lines;
    }
    EXPECT_EQ(lines, 2 * std::size_t{kSaves});
    std::vector<int> newestFirst(kSaves);
    for (int n = 0; n < kSaves; ++n) {
        newestFirst[static_cast<std::size_t>(n)] = kSaves - n;
    }
    EXPECT_EQ(seen['A'], newestFirst);
    EXPECT_EQ(seen['B'], newestFirst);
    EXPECT_EQ(namesIn(folder), ".kiroku.txt.lock kiroku.txt");
}

}  // namespace
}  // namespace velmo::test

// Saves the record file in a loop through the real file service, as the
// game's save button does (hold the file, read it, put a line first,
// replace it), in a child process that is killed with SIGKILL at a random
// instant. After every kill the file must be whole: byte for byte one of
// the states the saves go through, never older than after the last kill.
// Then this program saves once itself, which must succeed at once (the
// dead child's lock never blocks) and must leave no copy beside the file.
//
//   usage: velmo_save_crash [--kills N] [--seed S]
//   N kills (default 300; the test command's long run gives 10000).
//
// Prints what it saw and exits non-zero at the first broken file, keeping
// the folder for a look.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "qt/QtFileSystem.h"
#include "text/Text.h"

namespace velmo::test {
namespace {

constexpr int kDefaultKills = 300;
// Lines kept in the file: about 14 KiB, the size of most players' files.
constexpr int kKeptLines = 150;
constexpr const char* kRecordName = "kiroku.txt";

// Record line number `n`, in the game's layout (CP932), about 95 bytes:
// "レベル＝ Normal　タイム＝ <n>秒　パス＝ IB　プレイ時刻＝ 2026/12/20 0:46:02".
constexpr std::string_view kLineHead =
    "\x83\x8C\x83\x78\x83\x8B\x81\x81 Normal\x81\x40\x83\x5E\x83\x43\x83\x80\x81\x81 ";
constexpr std::string_view kLineTail =
    "\x95\x62\x81\x40\x83\x70\x83\x58\x81\x81 IB\x81\x40\x83\x76\x83\x8C\x83\x43\x8E\x9E"
    "\x8D\x8F\x81\x81 2026/12/20 0:46:02\r\n";

std::string recordLine(int n) {
    return std::string(kLineHead) + std::to_string(n) + std::string(kLineTail);
}

// The file after `saves` saves: their lines, newest first, at most kKeptLines.
std::string fileAfter(int saves) {
    std::string bytes;
    for (int n = saves; n > std::max(0, saves - kKeptLines); --n) {
        bytes += recordLine(n);
    }
    return bytes;
}

// The number of saves a file's first line names; 0 for an empty file.
std::optional<int> savesIn(const std::string& bytes) {
    if (bytes.empty()) {
        return 0;
    }
    if (!bytes.starts_with(kLineHead)) {
        return std::nullopt;
    }
    const int saves = std::atoi(bytes.c_str() + kLineHead.size());
    return saves > 0 ? std::optional<int>(saves) : std::nullopt;
}

// One save, as the game makes it: hold, read, prepend, replace. The oldest
// line goes once the file holds kKeptLines, so the file keeps its size.
bool save(FileSystem& files, const Text& path) {
    const HeldFileLock held = files.lockForUpdate(path);
    if (held.error != FileError::None) {
        return false;
    }
    const FileRead old = files.readFile(path, std::size_t{1} << 24);
    if (old.error != FileError::None && old.error != FileError::NotFound) {
        return false;
    }
    const std::optional<int> saves = savesIn(old.bytes);
    if (!saves) {
        return false;
    }
    std::string bytes = recordLine(*saves + 1) + old.bytes;
    if (*saves + 1 > kKeptLines) {
        bytes.resize(bytes.rfind("\r\n", bytes.size() - 3) + 2);
    }
    return files.replaceFile(path, bytes) == FileError::None;
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names beside the record file other than the file and its lock.
std::vector<std::string> strayNames(const std::filesystem::path& folder, int* copies) {
    std::vector<std::string> stray;
    *copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (qt::QtFileSystem::isReplacementCopy(name, kRecordName)) {
            ++*copies;
        }
        if (name != kRecordName && name != std::string(".") + kRecordName + ".lock") {
            stray.push_back(name);
        }
    }
    return stray;
}

struct Options {
    int kills = kDefaultKills;
    unsigned seed = 0;
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    options.seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kills" && i + 1 < argc) {
            options.kills = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Saves in a loop until killed; never returns.
[[noreturn]] void saveUntilKilled(const Text& path) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive this program
    qt::QtFileSystem files;
    for (;;) {
        if (!save(files, path)) {
            std::fprintf(stderr, "velmo_save_crash: a save of the killed process failed\n");
            ::_exit(3);
        }
    }
}

int run(const Options& options) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp")) +
        "/velmo-save-crash.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("velmo_save_crash: mkdtemp");
        return 2;
    }
    const std::filesystem::path folder(pattern);
    const std::filesystem::path file = folder / kRecordName;
    const Text path = fromUtf8(file.string());
    qt::QtFileSystem files(1000);

    // A kill lands anywhere in a few saves: time some saves first.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimedSaves = 20;
    for (int n = 0; n < kTimedSaves; ++n) {
        if (!save(files, path)) {
            std::fprintf(stderr, "velmo_save_crash: a save failed in %s\n", folder.c_str());
            return 1;
        }
    }
    const auto perSave = (std::chrono::steady_clock::now() - start) / kTimedSaves;
    const auto longestDelay = std::chrono::duration_cast<std::chrono::microseconds>(perSave * 3) +
                              std::chrono::microseconds(500);

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<long> delay(0, longestDelay.count());
    int saves = kTimedSaves;
    int changed = 0;
    int withCopy = 0;
    for (int kill = 1; kill <= options.kills; ++kill) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("velmo_save_crash: fork");
            return 2;
        }
        if (child == 0) {
            saveUntilKilled(path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "velmo_save_crash: kill %d: the saver ended by itself (%d)\n",
                         kill, status);
            return 1;
        }

        const std::string bytes = contentsOf(file);
        const std::optional<int> found = savesIn(bytes);
        if (!found || *found < saves || bytes != fileAfter(*found)) {
            std::fprintf(stderr,
                         "velmo_save_crash: kill %d (seed %u): the file is torn: %zu bytes, "
                         "expected the file after %d or more saves; kept in %s\n",
                         kill, options.seed, bytes.size(), saves, folder.c_str());
            return 1;
        }
        changed += *found > saves ? 1 : 0;
        saves = *found;
        int copies = 0;
        strayNames(folder, &copies);
        withCopy += copies > 0 ? 1 : 0;

        if (!save(files, path)) {
            std::fprintf(stderr, "velmo_save_crash: kill %d: the save after it failed%s\n", kill,
                         " (a dead process's lock must not block)");
            return 1;
        }
        ++saves;
        const std::vector<std::string> stray = strayNames(folder, &copies);
        if (!stray.empty() || contentsOf(file) != fileAfter(saves)) {
            std::fprintf(stderr,
                         "velmo_save_crash: kill %d (seed %u): after the next save %s is left "
                         "beside the file (or the file is wrong); kept in %s\n",
                         kill, options.seed, stray.empty() ? "nothing" : stray.front().c_str(),
                         folder.c_str());
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "velmo_save_crash: %d kills in %.1f s (seed %u, kill within %ld us, a save %ld us): "
        "the file was whole after every kill, %d kills came after a completed save, %d left a "
        "copy behind, and the next save removed every copy; %d saves in all\n",
        options.kills, seconds, options.seed, static_cast<long>(longestDelay.count()),
        static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(perSave).count()),
        changed, withCopy, saves);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace velmo::test

int main(int argc, char** argv) {
    const std::optional<velmo::test::Options> options = velmo::test::parseOptions(argc, argv);
    if (!options || options->kills < 1) {
        std::fprintf(stderr, "usage: velmo_save_crash [--kills N] [--seed S]\n");
        return 2;
    }
    return velmo::test::run(*options);
}

/*
 * Runs the kill test of the record file: savers are started and killed one after another, and the
 * file is checked after each. Every save puts a numbered line on top, so the first line tells how
 * many saves were completed and fileAfter can rebuild the exact bytes the file must have.
 * runSaveCrash times some saves, then for each kill checks the file, saves once itself and checks
 * that nothing is left beside it. saveRecord is the one way the file is written, by the timed
 * saves, the checking saves and the killed process alike.
 */
#include "support/SaveCrashRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

namespace velmo::test {
namespace {

// Lines kept in the file: about 14 KiB, the size of most players' files.
constexpr int kKeptLines = 150;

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
    // No value means the bytes are not a record file at all, which callers must keep apart from
    // the 0 of an empty one.
    if (!bytes.starts_with(kLineHead)) {
        return std::nullopt;
    }
    // atoi stops at the first byte of the line's tail, and gives 0 when no digits follow the head,
    // which is refused below. Only this one number is looked at; the rest of the file is judged by
    // comparing it with fileAfter.
    const int saves = std::atoi(bytes.c_str() + kLineHead.size());
    return saves > 0 ? std::optional<int>(saves) : std::nullopt;
}

// Reads past the FileSystem being tested, so its own view of the file cannot hide damage. A
// missing file reads as empty, which savesIn counts as 0 saves.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names beside the record file other than the file and its lock; the
// copies among them counted in *copies.
std::vector<std::string> strayNames(const std::filesystem::path& folder, SaverProcesses& savers,
                                    int* copies) {
    const std::string record(kCrashRecordName);
    std::vector<std::string> stray;
    *copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (savers.isCopy(name)) {
            ++*copies;
        }
        // The lock file may stay between saves, so it is not a stray. A copy is both counted and
        // listed as one.
        if (name != record && name != "." + record + ".lock") {
            stray.push_back(name);
        }
    }
    return stray;
}

// A new folder under the temporary folder.
std::optional<std::filesystem::path> makeFolder(unsigned seed) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        return std::nullopt;
    }
    std::mt19937 random(seed);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // create_directory returns false for a name that already exists, for instance the folder
        // kept by a failed run with the same seed; the next draw then gives another name.
        std::filesystem::path folder =
            base / ("velmo-save-crash." + std::to_string(random() % 1000000000U));
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<SaveCrashOptions> parseSaveCrashOptions(int argc, char** argv, int defaultKills,
                                                      int longKills) {
    SaveCrashOptions options;
    options.kills = defaultKills;
    const char* longRun = std::getenv("VELMO_LONG");
    // Unset, empty and "0" all keep the default. A --kills argument is read later and so wins over
    // the variable.
    if (longRun != nullptr && std::strcmp(longRun, "0") != 0 && *longRun != '\0') {
        options.kills = longKills;
    }
    options.seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kills" && i + 1 < argc) {
            options.kills = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            // An option given last without its value also ends here.
            return std::nullopt;
        }
    }
    // atoi turns a word into 0, so this refuses a count that is not a number as well as zero and
    // negative ones.
    if (options.kills < 1) {
        return std::nullopt;
    }
    return options;
}

bool saveRecord(FileSystem& files, const Text& path) {
    // Held until the function returns, so reading the old count and replacing the file are one
    // step to other savers. Without it two savers could both read 20 and both write 21.
    const HeldFileLock held = files.lockForUpdate(path);
    if (held.error != FileError::None) {
        return false;
    }
    const FileRead old = files.readFile(path, std::size_t{1} << 24);
    // A file not found is the normal state before the first save; its empty bytes count as 0
    // saves.
    if (old.error != FileError::None && old.error != FileError::NotFound) {
        return false;
    }
    const std::optional<int> saves = savesIn(old.bytes);
    if (!saves) {
        return false;
    }
    std::string bytes = recordLine(*saves + 1) + old.bytes;
    if (*saves + 1 > kKeptLines) {
        // Cuts the oldest line. The search starts before the final line end, so it finds the one
        // ending the line before: in "a\r\nb\r\n", 6 bytes long, it starts at 3, finds 1 and keeps
        // 3 bytes, "a\r\n". One cut is enough because a save adds one line.
        bytes.resize(bytes.rfind("\r\n", bytes.size() - 3) + 2);
    }
    return files.replaceFile(path, bytes) == FileError::None;
}

int runSaveCrash(const char* program, FileSystem& files, SaverProcesses& savers,
                 const SaveCrashOptions& options) {
    const std::optional<std::filesystem::path> made = makeFolder(options.seed);
    if (!made) {
        std::fprintf(stderr, "%s: no folder could be made in the temporary folder\n", program);
        return 2;
    }
    const std::filesystem::path& folder = *made;
    const std::string shown = folder.string();
    const std::filesystem::path file = folder / kCrashRecordName;
    const Text path = file.u16string();

    // A kill lands anywhere in a few saves: time some saves first.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimedSaves = 20;
    for (int n = 0; n < kTimedSaves; ++n) {
        if (!saveRecord(files, path)) {
            std::fprintf(stderr, "%s: a save failed in %s\n", program, shown.c_str());
            return 1;
        }
    }
    const auto perSave = (std::chrono::steady_clock::now() - start) / kTimedSaves;
    // At 200 us a save the kill comes between 0 and 1100 us after the start, so it may fall before
    // the first save, inside one, or after several.
    const auto longestDelay = std::chrono::duration_cast<std::chrono::microseconds>(perSave * 3) +
                              std::chrono::microseconds(500);

    // The seed repeats the draws, but their range depends on the speed just measured, so a
    // repeated run need not kill at the same instants.
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<long> delay(0, static_cast<long>(longestDelay.count()));
    int saves = kTimedSaves;
    int changed = 0;
    int withCopy = 0;
    for (int kill = 1; kill <= options.kills; ++kill) {
        // Empties the output buffers first, since a forked saver would begin with a copy of
        // whatever is still in them.
        std::fflush(nullptr);
        std::string why;
        if (!savers.startAndKill(path, std::chrono::microseconds(delay(random)), &why)) {
            std::fprintf(stderr, "%s: kill %d: %s\n", program, kill, why.c_str());
            return 1;
        }

        const std::string bytes = contentsOf(file);
        const std::optional<int> found = savesIn(bytes);
        // The saver may have completed any number of saves, so the count may have grown but must
        // not have dropped. With 20 before and a first line naming 22, the bytes must equal
        // fileAfter(22) exactly.
        if (!found || *found < saves || bytes != fileAfter(*found)) {
            std::fprintf(stderr,
                         "%s: kill %d (seed %u): the file is torn: %zu bytes, expected the file "
                         "after %d or more saves; kept in %s\n",
                         program, kill, options.seed, bytes.size(), saves, shown.c_str());
            return 1;
        }
        changed += *found > saves ? 1 : 0;
        saves = *found;
        int copies = 0;
        // A copy left by the killed saver is allowed at this point and only counted, so the list
        // of names is dropped.
        strayNames(folder, savers, &copies);
        withCopy += copies > 0 ? 1 : 0;

        // This save has to get the lock the dead saver may have held, and it must also clear away
        // that saver's copy, as checked next.
        if (!saveRecord(files, path)) {
            std::fprintf(stderr,
                         "%s: kill %d: the save after it failed (a dead process's lock must not "
                         "block)\n",
                         program, kill);
            return 1;
        }
        // Keeps saves equal to the number in the file's first line, the lower bound for the next
        // round.
        ++saves;
        const std::vector<std::string> stray = strayNames(folder, savers, &copies);
        if (!stray.empty() || contentsOf(file) != fileAfter(saves)) {
            std::fprintf(stderr,
                         "%s: kill %d (seed %u): after the next save %s is left beside the file "
                         "(or the file is wrong); kept in %s\n",
                         program, kill, options.seed,
                         stray.empty() ? "nothing" : stray.front().c_str(), shown.c_str());
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%s: %d kills in %.1f s (seed %u, kill within %ld us, a save %ld us): the file was whole "
        "after every kill, %d kills came after a completed save, %d left a copy behind, and the "
        "next save removed every copy; %d saves in all\n",
        program, options.kills, seconds, options.seed, static_cast<long>(longestDelay.count()),
        static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(perSave).count()),
        changed, withCopy, saves);
    std::error_code error;
    // Reached only when every round passed; the failing returns above leave the folder in place. A
    // failed removal does not change the result.
    std::filesystem::remove_all(folder, error);
    return 0;
}

}  // namespace velmo::test

// The crash injection of the record file on Linux (support/SaveCrashRun.h
// says what it checks): the saving process is a forked child of this
// program, killed with SIGKILL at a random instant.
//
//   usage: velmo_save_crash [--kills N] [--seed S]
//   VELMO_LONG=1 raises the default of 300 kills to 10000.
//
// Prints what it saw and exits non-zero at the first broken file, keeping
// the folder for a look.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "qt/QtFileSystem.h"
#include "support/SaveCrashRun.h"

namespace velmo::test {
namespace {

constexpr int kDefaultKills = 300;
constexpr int kLongKills = 10000;

// Saves in a loop until killed; never returns.
[[noreturn]] void saveUntilKilled(const Text& path) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive this program
    qt::QtFileSystem files;
    for (;;) {
        if (!saveRecord(files, path)) {
            std::fprintf(stderr, "velmo_save_crash: a save of the killed process failed\n");
            ::_exit(3);
        }
    }
}

class ForkedSavers : public SaverProcesses {
  public:
    bool startAndKill(const Text& path, std::chrono::microseconds delay,
                      std::string* why) override {
        const pid_t child = ::fork();
        if (child < 0) {
            *why = "fork failed";
            return false;
        }
        if (child == 0) {
            saveUntilKilled(path);
        }
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFSIGNALED(status)) {
            *why = "the saver ended by itself (" + std::to_string(status) + ")";
            return false;
        }
        return true;
    }

    bool isCopy(std::string_view name) override {
        return qt::QtFileSystem::isReplacementCopy(name, kCrashRecordName);
    }
};

}  // namespace
}  // namespace velmo::test

int main(int argc, char** argv) {
    const std::optional<velmo::test::SaveCrashOptions> options = velmo::test::parseSaveCrashOptions(
        argc, argv, velmo::test::kDefaultKills, velmo::test::kLongKills);
    if (!options) {
        std::fprintf(stderr, "usage: velmo_save_crash [--kills N] [--seed S]\n");
        return 2;
    }
    velmo::qt::QtFileSystem files(1000);
    velmo::test::ForkedSavers savers;
    return velmo::test::runSaveCrash("velmo_save_crash", files, savers, *options);
}

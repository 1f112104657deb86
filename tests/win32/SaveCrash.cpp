// The crash injection of the record file on Windows (support/SaveCrashRun.h
// says what it checks): the saving process is this program started again
// with --save-until-killed, ended with TerminateProcess at a random
// instant, which leaves it no clean-up of its own (as the task manager's
// End task, or a kill -9 of the process under Wine).
//
//   usage: velmo_win32_save_crash [--kills N] [--seed S]
//   VELMO_LONG=1 raises the default of 40 kills to 2000.
//
// Prints what it saw and exits non-zero at the first broken file, keeping
// the folder for a look.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "support/SaveCrashRun.h"
#include "win32/WideText.h"
#include "win32/Win32FileSystem.h"
#include "win32/WindowsApi.h"

#include <shellapi.h>

namespace velmo::win32::test {
namespace {

constexpr int kDefaultKills = 40;
constexpr int kLongKills = 2000;
// The exit code TerminateProcess gives the saver; any other one means it
// ended by itself.
constexpr UINT kKilledCode = 0xDEAD;
constexpr DWORD kStartWaitMs = 60000;
constexpr int kStartAttempts = 3;     // tries to start one saver
constexpr DWORD kRetryPauseMs = 100;  // between those tries
constexpr wchar_t kSaverOption[] = L"--save-until-killed";

// The saver: tells the checker on `started` that it runs, then saves in a
// loop until killed; never returns.
[[noreturn]] void saveUntilKilled(HANDLE started, const Text& path) {
    Win32FileSystem files;
    SetEvent(started);
    for (;;) {
        if (!velmo::test::saveRecord(files, path)) {
            std::fprintf(stderr, "velmo_win32_save_crash: a save of the killed process failed\n");
            ExitProcess(3);
        }
    }
}

// Closes a handle when it goes out of scope.
struct Handle {
    HANDLE value = nullptr;
    Handle() = default;
    explicit Handle(HANDLE handle) : value(handle) {}
    ~Handle() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) {
            CloseHandle(value);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

class TerminatedSavers : public velmo::test::SaverProcesses {
  public:
    bool startAndKill(const Text& path, std::chrono::microseconds delay,
                      std::string* why) override {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const Handle started(CreateEventW(&inherited, TRUE, FALSE, nullptr));
        if (started.value == nullptr) {
            *why = "no event for the saver";
            return false;
        }
        const std::wstring program = ownProgram();
        std::wstring command = L"\"" + program + L"\" " + kSaverOption + L" " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(started.value)) +
                               L" \"" + toWide(path) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // On a loaded machine Wine now and then refuses a new process with an
        // internal error; such a start is tried again, and any other failure
        // ends the run.
        DWORD error = ERROR_SUCCESS;
        for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
            if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process) != 0) {
                error = ERROR_SUCCESS;
                break;
            }
            error = GetLastError();
            if (error != ERROR_INTERNAL_ERROR) {
                break;
            }
            Sleep(kRetryPauseMs);
        }
        if (error != ERROR_SUCCESS) {
            *why = "the saver did not start (error " + std::to_string(error) + ")";
            return false;
        }
        const Handle child(process.hProcess);
        const Handle thread(process.hThread);
        const HANDLE either[] = {started.value, child.value};
        const DWORD first = WaitForMultipleObjects(2, either, FALSE, kStartWaitMs);
        if (first != WAIT_OBJECT_0) {
            TerminateProcess(child.value, kKilledCode);
            WaitForSingleObject(child.value, kStartWaitMs);
            *why = first == WAIT_OBJECT_0 + 1 ? "the saver ended before its first save"
                                              : "the saver did not start saving in time";
            return false;
        }
        // Sleep counts whole milliseconds at best: wait by the clock.
        const auto until = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < until) {
        }
        TerminateProcess(child.value, kKilledCode);
        WaitForSingleObject(child.value, kStartWaitMs);
        DWORD code = 0;
        GetExitCodeProcess(child.value, &code);
        if (code != kKilledCode) {
            *why = "the saver ended by itself (" + std::to_string(code) + ")";
            return false;
        }
        return true;
    }

    bool isCopy(std::string_view name) override {
        const std::string_view base = velmo::test::kCrashRecordName;
        return Win32FileSystem::isReplacementCopy(std::wstring(name.begin(), name.end()),
                                                  std::wstring(base.begin(), base.end()));
    }

  private:
    static std::wstring ownProgram() {
        std::wstring name(MAX_PATH, L'\0');
        for (;;) {
            const DWORD size =
                GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
            if (size < name.size()) {
                name.resize(size);
                return name;
            }
            name.resize(name.size() * 2);
        }
    }
};

// The saver's arguments, when this process is one: the event's handle and
// the record file's path.
std::optional<std::pair<HANDLE, Text>> saverArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        return std::nullopt;
    }
    std::optional<std::pair<HANDLE, Text>> saver;
    if (count == 4 && std::wcscmp(words[1], kSaverOption) == 0) {
        const auto handle = static_cast<std::uintptr_t>(std::wcstoull(words[2], nullptr, 10));
        // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle value handed down on the command line
        saver.emplace(reinterpret_cast<HANDLE>(handle), fromWide(words[3]));
    }
    LocalFree(static_cast<void*>(words));
    return saver;
}

}  // namespace
}  // namespace velmo::win32::test

int main(int argc, char** argv) {
    namespace crash = velmo::win32::test;
    if (const auto saver = crash::saverArguments()) {
        crash::saveUntilKilled(saver->first, saver->second);
    }
    const std::optional<velmo::test::SaveCrashOptions> options =
        velmo::test::parseSaveCrashOptions(argc, argv, crash::kDefaultKills, crash::kLongKills);
    if (!options) {
        std::fprintf(stderr, "usage: velmo_win32_save_crash [--kills N] [--seed S]\n");
        return 2;
    }
    velmo::win32::Win32FileSystem files;
    files.lockWaitMs = 1000;
    crash::TerminatedSavers savers;
    return velmo::test::runSaveCrash("velmo_win32_save_crash", files, savers, *options);
}

#pragma once

// The crash injection of the record file, without the platform: saves of
// the record file in a loop through a real file service, as the game's
// save button makes them (hold the file, read it, put a line first,
// replace it), in a saving process that is killed at a random instant.
// After every kill the file must be whole: byte for byte one of the states
// the saves go through, never older than after the last kill. Then the
// checking program saves once itself, which must succeed at once (the dead
// saver's lock never blocks) and must leave no copy beside the file.
// Each edition's program supplies its file service and the start and kill
// of a saving process.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "text/Text.h"

namespace velmo::test {

// The record file's bare name in the crash injection's folder.
inline constexpr std::string_view kCrashRecordName = "kiroku.txt";

struct SaveCrashOptions {
    int kills = 0;
    unsigned seed = 0;
};

// "--kills N" and "--seed S" (a random seed by default). Without --kills:
// `defaultKills`, or `longKills` when VELMO_LONG is set and not "0".
// Nothing for an argument it does not know or a count below 1.
std::optional<SaveCrashOptions> parseSaveCrashOptions(int argc, char** argv, int defaultKills,
                                                      int longKills);

// One save, as the game makes it: hold, read, prepend, replace. The oldest
// line goes once the file holds enough lines, so the file keeps its size.
// False when any step fails.
bool saveRecord(FileSystem& files, const Text& path);

// The platform's half: the saving process and the names of its copies.
class SaverProcesses {
  public:
    virtual ~SaverProcesses() = default;

    // Starts a process that calls saveRecord(path) in a loop, lets it save
    // for `delay` from its first save on, and kills it as hard as the
    // platform can (no clean-up of its own). False, with the reason in
    // *why, when it could not start or ended before it was killed.
    virtual bool startAndKill(const Text& path, std::chrono::microseconds delay,
                              std::string* why) = 0;

    // Whether `name` in the folder is a copy that a replace of the record
    // file writes.
    virtual bool isCopy(std::string_view name) = 0;
};

// Runs the whole injection in a new folder under the temporary folder,
// prints what it saw and returns the exit status: 0 when the file was
// whole after every kill and every copy was gone after the next save, 1 at
// the first broken file (the folder is kept for a look), 2 when the run
// could not be set up. `program` starts each line it prints.
int runSaveCrash(const char* program, FileSystem& files, SaverProcesses& savers,
                 const SaveCrashOptions& options);

}  // namespace velmo::test

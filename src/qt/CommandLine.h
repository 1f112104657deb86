#pragma once

#include <optional>

namespace velmo::qt {

// Exit statuses besides 0: no display to show the game on, or the help or
// version text not written; a command line the program does not take.
inline constexpr int kFailureStatus = 1;
inline constexpr int kUsageStatus = 2;

// The command line takes --help or --version alone; Qt's own options are not
// taken either. Returns the exit status when the program is to end without
// playing (the help or version printed on stdout, or a usage message on
// stderr), nothing when it is to play. Touches no display, so it works
// without one. The help and the usage messages are Japanese when the
// environment's locale asks for Japanese messages, English otherwise; the
// version text is always English.
std::optional<int> handleCommandLine(int argc, char* argv[]);

}  // namespace velmo::qt

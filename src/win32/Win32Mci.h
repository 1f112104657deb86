#pragma once

#include <string>

#include "platform/MciInterface.h"

namespace velmo::win32 {

// Windows' own multimedia command-string interface (winmm's mciSendStringW).
// The game's commands arrive as UTF-8 and go out as wide text, so a music
// file in a folder with any name opens; the reply comes back narrowed to
// the caller's buffer (the replies the game reads are ASCII words).
//
// MIDI sequencers that open their file through the ANSI code page (Wine's
// among them) cannot open a path with characters outside it: an open
// command whose path is not ASCII gets the path's short 8.3 form instead,
// which is ASCII, where the volume has one.
class Win32Mci : public MciInterface {
  public:
    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity) override;

    // The command with the path of an `Open "PATH" alias NAME` command made
    // openable as above; any other command unchanged.
    static std::wstring withOpenablePath(std::wstring command);
};

}  // namespace velmo::win32

#pragma once

#include "platform/MciInterface.h"

namespace velmo::win32 {

// Windows' own multimedia command-string interface (winmm's mciSendStringW).
// The game's commands arrive as UTF-8 and go out as wide text, so a music
// file in a folder with any name opens; the reply comes back narrowed to
// the caller's buffer (the replies the game reads are ASCII words).
class Win32Mci : public MciInterface {
  public:
    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity) override;
};

}  // namespace velmo::win32

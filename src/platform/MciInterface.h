#pragma once
#include <cstddef>
#include <string_view>
namespace velmo {
// A multimedia command-string interface: one text command in, an error code
// out, an optional reply written into a caller's buffer (NUL-terminated,
// at most `replyCapacity` chars including the NUL). 0 means success.
class MciInterface {
  public:
    virtual ~MciInterface() = default;
    virtual unsigned sendString(std::string_view command, char* reply,
                                std::size_t replyCapacity) = 0;
    // True once a song was opened on a synthesizer that found no soundfont:
    // the songs keep time but make no sound. A device that always has its
    // instruments answers false.
    virtual bool missingSoundfont() const { return false; }
};
}  // namespace velmo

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
    // A hint that a later open will name the file at `path` (UTF-8): the
    // device may get the song ready meanwhile, in the background and at low
    // priority. Sends no command and changes nothing that a command sees;
    // a device with nothing to get ready ignores it.
    virtual void prepare(std::string_view path) { static_cast<void>(path); }
};
}  // namespace velmo

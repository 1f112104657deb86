#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mididevice/MciCommand.h"
#include "mididevice/SongPlayback.h"

namespace velmo::mididevice {

// The command-string interface of a music device, without the device:
// parses each command and keeps the one open song's alias and mode, and
// leaves opening a file and playing it to the device.
//
// Commands: open "<path>" alias <name>, play, pause, resume, stop,
// seek <name> to start, status <name> mode (replies "playing", "paused" or
// "stopped"), close. One file is open at a time. A song that has played to
// its last event reads as stopped at once; play leaves it there until it is
// sought back to the start.
class MciSequencer {
  public:
    // Opens the file of an open command: an error code, or kNone with the
    // song's playback in `playback`.
    using Opener =
        std::function<unsigned(const MciCommand& command, std::unique_ptr<SongPlayback>& playback)>;

    // `onStatus`, when given, is called at each status query of the open
    // song, before the reply.
    explicit MciSequencer(Opener opener, std::function<void()> onStatus = {});

    // As MciInterface::sendString.
    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity);

  private:
    enum class Mode { Stopped, Playing, Paused };
    struct Song {
        std::string alias;
        Mode mode = Mode::Stopped;
        std::unique_ptr<SongPlayback> playback;
    };

    unsigned open(const MciCommand& command);
    // Turns a playing song that has reached its end into a stopped one.
    void noticeEnd();

    Opener opener_;
    std::function<void()> onStatus_;
    std::optional<Song> song_;
};

}  // namespace velmo::mididevice

#pragma once

#include <chrono>
#include <functional>

#include "mididevice/SongPlayback.h"

namespace velmo::mididevice {

// A song that is not heard: its position follows a clock, so that it ends
// when the song would have ended and a player polling for the end loops it
// as usual. Costs no synthesis and no thread.
class ClockPlayback final : public SongPlayback {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ClockPlayback(std::chrono::microseconds duration, Clock clock);

    void start() override;
    void halt() override;
    void rewind() override;
    bool finished() override;

  private:
    std::chrono::steady_clock::duration position() const;

    std::chrono::microseconds duration_;
    Clock clock_;
    std::chrono::steady_clock::duration played_{};  // before the current run
    bool running_ = false;
    std::chrono::steady_clock::time_point runSince_{};
};

}  // namespace velmo::mididevice

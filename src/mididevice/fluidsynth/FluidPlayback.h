#pragma once

#include <fluidsynth/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "mididevice/ClockPlayback.h"
#include "mididevice/SongPlayback.h"

namespace velmo::mididevice::fluidsynth {

class FluidSynthEngine;

// One song on a FluidSynth player of its own (a player's playlist only grows,
// so a player is never reused for another file).
//
// The end is found from the song's own last tick rather than the player's
// status, which turns to done only seconds after the last event. The player
// moves on only as blocks are rendered, so a machine too busy to render in
// time would hear its song end, and loop, late: the song's length on the
// clock ends it too, so that it loops on time, played out or not. Rewinding
// makes a new player: seeking back keeps the tempo of the song's later part.
class FluidPlayback final : public SongPlayback {
  public:
    // `bytes` is a checked MIDI file whose last event lies at `endTick`, and
    // which plays for `duration`. nullptr when FluidSynth refuses to make a
    // player.
    static std::unique_ptr<FluidPlayback> create(FluidSynthEngine& engine, std::string bytes,
                                                 std::int64_t endTick,
                                                 std::chrono::microseconds duration,
                                                 ClockPlayback::Clock clock);
    ~FluidPlayback() override;
    FluidPlayback(const FluidPlayback&) = delete;
    FluidPlayback& operator=(const FluidPlayback&) = delete;

    void start() override;
    void halt() override;
    void rewind() override;
    bool finished() override;

  private:
    FluidPlayback(FluidSynthEngine& engine, std::string bytes, std::int64_t endTick,
                  std::chrono::microseconds duration, ClockPlayback::Clock clock);
    // Both with the engine's mutex held.
    bool makePlayer();
    void dropPlayer();

    FluidSynthEngine& engine_;
    std::string bytes_;
    std::int64_t endTick_;
    fluid_player_t* player_ = nullptr;
    bool running_ = false;
    ClockPlayback onClock_;  // the song's position by the clock
};

}  // namespace velmo::mididevice::fluidsynth

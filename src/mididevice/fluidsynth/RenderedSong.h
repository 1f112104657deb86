#pragma once

#include <fluidsynth/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mididevice/ClockPlayback.h"
#include "mididevice/SongPlayback.h"

namespace velmo::mididevice::fluidsynth {

class FluidSynthEngine;

// A song synthesized once, from its start to a second past its last event,
// into memory as 16-bit stereo frames: looping it costs a copy, not a
// synthesis. It renders on a player of its own on the engine's synthesizer,
// a piece at a time, ahead of what is heard (FluidSynthEngine renders it on a
// low-priority thread, and the output renders the next piece itself when it
// catches up). Every call but the constructor holds the engine's mutex.
class RenderedSong {
  public:
    // `bytes` is a checked MIDI file whose last event lies at `endTick` and
    // which plays for `duration`.
    RenderedSong(std::string bytes, std::int64_t endTick, std::chrono::microseconds duration);
    ~RenderedSong();
    RenderedSong(const RenderedSong&) = delete;
    RenderedSong& operator=(const RenderedSong&) = delete;

    const std::string& bytes() const { return bytes_; }
    // Synthesizes on with `synth` until `frames` are in memory or the song
    // is complete. False when the synthesizer refuses the song's player.
    bool renderTo(fluid_synth_t* synth, std::size_t frames);
    // True once every frame is in memory (or the song failed): its player
    // is gone and the synthesizer is no longer needed for it.
    bool complete() const { return complete_; }
    // True when the player could not load the song after all.
    bool failed() const { return failed_; }
    // The frame at which the song's last event has played, once known.
    std::optional<std::size_t> endFrame() const { return endFrame_; }
    std::size_t renderedFrames() const { return samples_.size() / 2; }
    // Interleaved stereo frames from `from` on; silence past what is in memory.
    void copy(std::size_t from, float* out, std::size_t frames) const;

    // Drops the player, so that the song is complete with what is in
    // memory; also for a song given up half-rendered.
    void finish(fluid_synth_t* synth);

  private:
    std::string bytes_;
    std::int64_t endTick_;
    std::size_t capacityFrames_;
    fluid_player_t* player_ = nullptr;
    std::vector<std::int16_t> samples_;
    std::optional<std::size_t> endFrame_;
    bool complete_ = false;
    bool failed_ = false;
};

// One opened song heard from its RenderedSong: the position is the frame the
// output reads next, so halting, rewinding and starting cost nothing and a
// rewound song sounds as at its first start. Its end is the end of the last
// event's frames, or its length on the clock (as FluidPlayback's).
class RenderedPlayback final : public SongPlayback {
  public:
    RenderedPlayback(FluidSynthEngine& engine, std::shared_ptr<RenderedSong> song,
                     std::chrono::microseconds duration, ClockPlayback::Clock clock);
    ~RenderedPlayback() override;
    RenderedPlayback(const RenderedPlayback&) = delete;
    RenderedPlayback& operator=(const RenderedPlayback&) = delete;

    void start() override;
    void halt() override;
    void rewind() override;
    bool finished() override;

    // With the engine's mutex held: the next `frames` interleaved stereo
    // frames heard, silence while halted. Moves the position on.
    void produce(fluid_synth_t* synth, float* out, std::size_t frames);

  private:
    FluidSynthEngine& engine_;
    std::shared_ptr<RenderedSong> song_;
    std::size_t position_ = 0;
    bool running_ = false;
    ClockPlayback onClock_;
};

}  // namespace velmo::mididevice::fluidsynth

#pragma once

#include <fluidsynth/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
// thread of its own, and the output renders the next piece itself when it
// catches up). The synthesis holds a mutex of the song's own, not the
// engine's: the game's commands never wait for it, and the output only when
// it has caught up.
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
    // Asks the rendering to stop: the song is no longer wanted.
    void abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }
    // Drops the player, so that the song is complete with what is in memory.
    void finish(fluid_synth_t* synth);
    // True once every frame is in memory (or the song failed): its player
    // is gone and the synthesizer is no longer needed for it.
    bool complete() const { return complete_; }
    // True when the player could not load the song after all.
    bool failed() const { return failed_; }
    // The frame at which the song's last event has played, once known.
    std::optional<std::size_t> endFrame() const;
    std::size_t renderedFrames() const { return frames_; }
    // Interleaved stereo frames from `from` on; silence past what is in memory.
    void copy(std::size_t from, float* out, std::size_t frames) const;

  private:
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    // Both with `synthMutex_` held.
    void finishLocked(fluid_synth_t* synth);
    bool startPlayer(fluid_synth_t* synth);

    std::string bytes_;
    std::int64_t endTick_;
    std::size_t capacityFrames_;
    // Written by one renderer at a time, under `synthMutex_`, and read up to
    // `frames_` by the output without it: never reallocated.
    std::unique_ptr<std::int16_t[]> samples_;
    std::mutex synthMutex_;
    fluid_player_t* player_ = nullptr;
    std::atomic<std::size_t> frames_{0};
    std::atomic<std::size_t> endFrame_{kUnknown};
    std::atomic<bool> complete_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> abandoned_{false};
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

    // With the engine's mutex held: whether it plays (not halted).
    bool running() const { return running_; }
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

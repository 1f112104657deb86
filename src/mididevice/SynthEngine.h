#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mididevice/ClockPlayback.h"
#include "mididevice/SongPlayback.h"

namespace velmo::mididevice {

// How the synthesizer is set up.
struct SynthConfig {
    std::vector<std::string> soundfonts;    // the first that loads is used
    std::vector<std::string> audioDrivers;  // tried in order; empty: render() only
    double gain = 0.6;
    // Frames of sound the output holds ahead, 93 ms: the driver's thread
    // and the sound server wake about once for each such buffer
    // (FluidSynth's own default, 64 frames, wakes them ~690 times a
    // second). Background music needs no short delay.
    int bufferFrames = 4096;
    // Songs up to this long are synthesized once, ahead, into memory
    // (10.1 MiB a minute) and loop from there; longer ones, such as a
    // player's own long file, are synthesized as they play.
    std::chrono::seconds longestRendered{120};
};

// A synthesizer with its soundfont and, optionally, the sound output that
// it renders to on a thread of its own. Each edition's binding makes it:
// on Linux the FluidSynth engine module (fluidsynth/EngineModule.h), which
// alone links FluidSynth.
class SynthEngine {
  public:
    virtual ~SynthEngine() = default;

    virtual bool hasSoundfont() const = 0;
    // Without a sound output: synthesizes `frames` stereo frames,
    // interleaved left and right, into `out`. False, leaving `out` alone,
    // with one.
    virtual bool render(float* out, std::size_t frames) = 0;
    // A song on a player of its own: `bytes` is a checked MIDI file whose
    // last event lies at `endTick` and which plays for `duration`. nullptr
    // when the synthesizer refuses to make a player.
    virtual std::unique_ptr<SongPlayback> play(std::string bytes, std::int64_t endTick,
                                               std::chrono::microseconds duration,
                                               ClockPlayback::Clock clock) = 0;
    // Gets the song ready for a later play() of the same bytes, in the
    // background and at low priority: a song that is synthesized once into
    // memory starts its synthesis now. Nothing is heard.
    virtual void prepare(std::string bytes, std::int64_t endTick,
                         std::chrono::microseconds duration) = 0;
};

}  // namespace velmo::mididevice

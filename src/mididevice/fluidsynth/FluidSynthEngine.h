#pragma once

#include <fluidsynth/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mididevice/SynthEngine.h"
#include "mididevice/fluidsynth/PulseOutput.h"

namespace velmo::mididevice::fluidsynth {

// One FluidSynth synthesizer with its soundfont and, optionally, the sound
// output that renders it on a thread of its own: the PulseAudio output
// (PulseOutput.h), or one of FluidSynth's own audio drivers.
//
// Rendering, on whichever thread, holds `mutex()`; every call on a player
// of this synthesizer must hold it too. The player's state is not safe to
// touch while a block renders, and a player deleted mid-block crashes.
class FluidSynthEngine final : public SynthEngine {
  public:
    static constexpr double kSampleRate = 44100.0;

    using Config = SynthConfig;

    // nullptr when the synthesizer cannot be heard: none of the drivers
    // starts, or a driver runs but no soundfont loads. Without drivers a
    // synthesizer with no soundfont is kept: it renders silence, and its
    // players keep time. Prints nothing: FluidSynth's and ALSA's messages
    // are dropped.
    static std::unique_ptr<FluidSynthEngine> create(const Config& config);

    ~FluidSynthEngine() override;
    FluidSynthEngine(const FluidSynthEngine&) = delete;
    FluidSynthEngine& operator=(const FluidSynthEngine&) = delete;

    std::mutex& mutex() { return mutex_; }
    fluid_synth_t* synth() { return synth_; }
    bool hasDriver() const { return driver_ != nullptr || pulse_ != nullptr; }
    bool hasSoundfont() const override { return hasSoundfont_; }

    bool render(float* out, std::size_t frames) override;
    std::unique_ptr<SongPlayback> play(std::string bytes, std::int64_t endTick,
                                       std::chrono::microseconds duration,
                                       ClockPlayback::Clock clock) override;

  private:
    FluidSynthEngine() = default;
    static int renderBlock(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    // Synthesizes interleaved stereo frames, holding the mutex.
    bool renderInterleaved(float* out, std::size_t frames);

    std::mutex mutex_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::unique_ptr<PulseOutput> pulse_;
    bool hasSoundfont_ = false;
};

}  // namespace velmo::mididevice::fluidsynth

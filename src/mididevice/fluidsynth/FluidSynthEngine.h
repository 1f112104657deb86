#pragma once

#include <fluidsynth/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mididevice/SynthEngine.h"
#include "mididevice/fluidsynth/PulseOutput.h"
#include "mididevice/fluidsynth/RenderedSong.h"

namespace velmo::mididevice::fluidsynth {

// One FluidSynth synthesizer with its soundfont and, optionally, the sound
// output that renders it on a thread of its own: the PulseAudio output
// (PulseOutput.h), or one of FluidSynth's own audio drivers.
//
// A song no longer than the configuration's `longestRendered` is
// synthesized once into memory (RenderedSong.h) on a low-priority thread,
// from the moment it is prepared or opened, and heard from there; a reopened song of
// the same bytes is not synthesized again. Once the whole song is in memory
// the synthesizer and its soundfont are released (they come back, the
// soundfont loaded again, when another song is opened). Longer songs play on
// a FluidSynth player as they are synthesized (FluidPlayback.h). One song is
// played at a time.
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
    // With the mutex held: the playback the output hears, or none.
    void hear(RenderedPlayback* playback) { heard_ = playback; }
    bool hasDriver() const { return driver_ != nullptr || pulse_ != nullptr; }
    bool hasSoundfont() const override { return hasSoundfont_; }

    bool render(float* out, std::size_t frames) override;
    std::unique_ptr<SongPlayback> play(std::string bytes, std::int64_t endTick,
                                       std::chrono::microseconds duration,
                                       ClockPlayback::Clock clock) override;
    void prepare(std::string bytes, std::int64_t endTick,
                 std::chrono::microseconds duration) override;
    // Something may be heard from now on: wakes an output that sleeps while
    // nothing is heard.
    void wakeOutput();
    // With the mutex held: whether a song synthesized as it plays runs (the
    // output hears the synthesizer only then).
    void liveSongRuns(bool running);

  private:
    FluidSynthEngine() = default;
    static int renderBlock(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    // Synthesizes interleaved stereo frames, holding the mutex.
    bool renderInterleaved(float* out, std::size_t frames);
    // With the mutex held: the next interleaved stereo frames of the output.
    bool produce(float* out, std::size_t frames);
    // With the mutex held: whether the output would hear anything now.
    bool audible() const;
    // The song of `bytes` in memory, rendered or being rendered on the
    // rendering thread (started for it if it is new); nullptr when the
    // synthesizer cannot be made.
    std::shared_ptr<RenderedSong> renderedSong(std::string bytes, std::int64_t endTick,
                                               std::chrono::microseconds duration);
    // With the mutex held: makes the synthesizer again if it was released.
    bool ensureSynth();
    // The rendering thread: synthesizes `song` into memory with `synth`,
    // then releases the synthesizer unless another song has it meanwhile.
    void renderAhead(const std::shared_ptr<RenderedSong>& song, fluid_synth_t* synth);
    void stopRenderer();

    std::mutex mutex_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::unique_ptr<PulseOutput> pulse_;
    bool hasSoundfont_ = false;
    std::string soundfont_;  // the one loaded, to load again
    std::chrono::seconds longestRendered_{0};
    std::shared_ptr<RenderedSong> rendered_;  // the song last rendered ahead
    RenderedPlayback* heard_ = nullptr;
    bool liveSongRuns_ = false;
    std::vector<float> scratch_;  // FluidSynth's drivers take separate channels
    std::thread renderer_;
};

}  // namespace velmo::mididevice::fluidsynth

#include "mididevice/fluidsynth/FluidSynthEngine.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <glib.h>

#include <algorithm>
#include <climits>
#include <iterator>

#include "mididevice/SoundfontLocator.h"
#include "mididevice/fluidsynth/EngineModule.h"
#include "mididevice/fluidsynth/FluidPlayback.h"
#include "mididevice/fluidsynth/PulseOutput.h"

namespace velmo::mididevice::fluidsynth {

namespace {

constexpr int kAlsaPeriods = 4;
constexpr int kPolyphony = 64;

void dropFluidMessage(int /*level*/, const char* /*message*/, void* /*data*/) {}

void dropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*fmt*/, ...) {}

// A missing sound card, sound server or soundfont is an expected condition
// here, not something to print on the terminal. Both hooks are process-wide;
// the log function may be called on the audio thread.
void silenceLibraries() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
        fluid_set_log_function(level, dropFluidMessage, nullptr);
    }
    snd_lib_error_set_handler(dropAlsaMessage);
}

void dropGlibMessage(const gchar* /*domain*/, GLogLevelFlags /*level*/, const gchar* /*message*/,
                     gpointer /*data*/) {}

// FluidSynth hands a file its own loader refuses to libinstpatch, which
// reports a file it cannot read either through GLib's log (a "CRITICAL"
// line on stderr). Those messages are dropped while the file loads; the
// handlers go again afterwards, so GLib's log is left as it was found.
class QuietGlibLog {
  public:
    QuietGlibLog() {
        for (std::size_t i = 0; i < std::size(kDomains); ++i) {
            handlers_[i] =
                g_log_set_handler(kDomains[i],
                                  static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL |
                                                              G_LOG_FLAG_RECURSION),
                                  dropGlibMessage, nullptr);
        }
    }
    ~QuietGlibLog() {
        for (std::size_t i = 0; i < std::size(kDomains); ++i) {
            g_log_remove_handler(kDomains[i], handlers_[i]);
        }
    }
    QuietGlibLog(const QuietGlibLog&) = delete;
    QuietGlibLog& operator=(const QuietGlibLog&) = delete;

  private:
    // libinstpatch logs without a domain of its own; GObject's type checks
    // log under theirs.
    static constexpr const char* kDomains[] = {nullptr, "GLib", "GLib-GObject", "libInstPatch"};
    guint handlers_[std::size(kDomains)] = {};
};

}  // namespace

std::unique_ptr<FluidSynthEngine> FluidSynthEngine::create(const Config& config) {
    silenceLibraries();
    std::unique_ptr<FluidSynthEngine> engine(new FluidSynthEngine());
    engine->settings_ = new_fluid_settings();
    if (engine->settings_ == nullptr) {
        return nullptr;
    }
    fluid_settings_t* settings = engine->settings_;
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings, "synth.gain", config.gain);
    // Loads only the samples of the instruments a song selects: a fraction
    // of the time and memory for the large General MIDI soundfonts.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Players keep time by the samples rendered, so the song follows the
    // audio exactly and, without a driver, runs as fast as render() is called.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    // Voices sounding at once: plenty for a background song (General MIDI
    // asks for 24), and a quarter of FluidSynth's 256 in memory.
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    engine->synth_ = new_fluid_synth(settings);
    if (engine->synth_ == nullptr) {
        return nullptr;
    }

    // The driver first: without one there is no point in loading samples.
    for (const std::string& name : config.audioDrivers) {
        if (name == "pulseaudio") {
            engine->pulse_ = PulseOutput::open(
                "Velmo", kSampleRate, static_cast<std::size_t>(config.bufferFrames),
                [raw = engine.get()](float* out, std::size_t frames) {
                    raw->renderInterleaved(out, frames);
                });
            if (engine->pulse_ != nullptr) {
                break;
            }
            continue;
        }
        fluid_settings_setstr(settings, "audio.driver", name.c_str());
        // ALSA splits the buffer into periods.
        fluid_settings_setint(settings, "audio.period-size", config.bufferFrames / kAlsaPeriods);
        fluid_settings_setint(settings, "audio.periods", kAlsaPeriods);
        engine->driver_ = new_fluid_audio_driver2(settings, renderBlock, engine.get());
        if (engine->driver_ != nullptr) {
            break;
        }
    }
    if (!config.audioDrivers.empty() && !engine->hasDriver()) {
        return nullptr;
    }
    for (const std::string& candidate : config.soundfonts) {
        // Only regular files: the loader would block on a pipe.
        if (findSoundfont({candidate}).empty()) {
            continue;
        }
        const std::lock_guard lock(engine->mutex_);
        const QuietGlibLog quiet;
        if (fluid_synth_sfload(engine->synth_, candidate.c_str(), 1) != FLUID_FAILED) {
            engine->hasSoundfont_ = true;
            break;
        }
    }
    if (engine->hasDriver() && !engine->hasSoundfont_) {
        return nullptr;
    }
    return engine;
}

FluidSynthEngine::~FluidSynthEngine() {
    // The output's thread takes the mutex for each block: stop it unlocked.
    pulse_.reset();
    if (driver_ != nullptr) {
        delete_fluid_audio_driver(driver_);
    }
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
    }
}

int FluidSynthEngine::renderBlock(void* data, int len, int nfx, float* fx[], int nout,
                                  float* out[]) {
    auto* engine = static_cast<FluidSynthEngine*>(data);
    const std::lock_guard lock(engine->mutex_);
    if (nfx == 0 && nout >= 2) {
        // The drivers give no effect buffers: mix reverb and chorus into the
        // dry output, or they would be lost.
        float* effects[4] = {out[0], out[1], out[0], out[1]};
        return fluid_synth_process(engine->synth_, len, 4, effects, nout, out);
    }
    return fluid_synth_process(engine->synth_, len, nfx, fx, nout, out);
}

std::unique_ptr<SongPlayback> FluidSynthEngine::play(std::string bytes, std::int64_t endTick,
                                                     std::chrono::microseconds duration,
                                                     ClockPlayback::Clock clock) {
    return FluidPlayback::create(*this, std::move(bytes), endTick, duration, std::move(clock));
}

bool FluidSynthEngine::render(float* out, std::size_t frames) {
    if (hasDriver()) {
        return false;
    }
    return renderInterleaved(out, frames);
}

bool FluidSynthEngine::renderInterleaved(float* out, std::size_t frames) {
    const std::lock_guard lock(mutex_);
    while (frames > 0) {
        const int block = static_cast<int>(std::min<std::size_t>(frames, INT_MAX / 2));
        // Reverb and chorus are mixed in.
        if (fluid_synth_write_float(synth_, block, out, 0, 2, out, 1, 2) != FLUID_OK) {
            return false;
        }
        out += static_cast<std::size_t>(block) * 2;
        frames -= static_cast<std::size_t>(block);
    }
    return true;
}

}  // namespace velmo::mididevice::fluidsynth

velmo::mididevice::SynthEngine* velmoMakeSynthEngine(const velmo::mididevice::SynthConfig* config) {
    return velmo::mididevice::fluidsynth::FluidSynthEngine::create(*config).release();
}

#include "mididevice/fluidsynth/FluidSynthEngine.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <glib.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "mididevice/SoundfontLocator.h"
#include "mididevice/fluidsynth/EngineModule.h"
#include "mididevice/fluidsynth/FluidPlayback.h"
#include "mididevice/fluidsynth/PulseOutput.h"

namespace velmo::mididevice::fluidsynth {

namespace {

constexpr int kAlsaPeriods = 4;
constexpr int kPolyphony = 64;
// Frames the rendering thread synthesizes for each hold of the song's mutex
// (a tenth of a millisecond): should the output have caught up, it never
// waits longer than that.
constexpr std::size_t kAheadFrames = 512;
// The rendering thread's niceness: the game's own threads come first. It
// holds no lock the game's thread waits for; should it fall behind, the
// output synthesizes the next part itself.
constexpr int kRendererNice = 10;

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
                    const std::lock_guard lock(raw->mutex_);
                    return raw->audible() && raw->produce(out, frames);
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
            engine->soundfont_ = candidate;
            break;
        }
    }
    if (engine->hasDriver() && !engine->hasSoundfont_) {
        return nullptr;
    }
    engine->longestRendered_ = config.longestRendered;
    return engine;
}

FluidSynthEngine::~FluidSynthEngine() {
    {
        const std::lock_guard lock(mutex_);
        if (rendered_ != nullptr) {
            rendered_->abandon();  // ends the rendering thread
            rendered_.reset();
        }
    }
    stopRenderer();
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
    if (engine->rendered_ != nullptr || engine->synth_ == nullptr) {
        // From memory: the channels come interleaved.
        const auto frames = static_cast<std::size_t>(len);
        engine->scratch_.resize(frames * 2);
        engine->produce(engine->scratch_.data(), frames);
        for (std::size_t i = 0; i < frames && nout >= 2; ++i) {
            out[0][i] = engine->scratch_[2 * i];
            out[1][i] = engine->scratch_[2 * i + 1];
        }
        return FLUID_OK;
    }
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
    if (duration > longestRendered_) {
        {
            const std::lock_guard lock(mutex_);
            // The synthesizer is this song's alone from now on.
            if (rendered_ != nullptr) {
                rendered_->abandon();
                rendered_.reset();
            }
            if (!ensureSynth()) {
                return nullptr;
            }
        }
        stopRenderer();
        return FluidPlayback::create(*this, std::move(bytes), endTick, duration, std::move(clock));
    }
    std::shared_ptr<RenderedSong> song = renderedSong(std::move(bytes), endTick, duration);
    if (song == nullptr) {
        return nullptr;
    }
    return std::make_unique<RenderedPlayback>(*this, std::move(song), duration, std::move(clock));
}

void FluidSynthEngine::prepare(std::string bytes, std::int64_t endTick,
                               std::chrono::microseconds duration) {
    // A longer song is synthesized as it plays: nothing to do ahead.
    if (duration <= longestRendered_) {
        renderedSong(std::move(bytes), endTick, duration);
    }
}

std::shared_ptr<RenderedSong> FluidSynthEngine::renderedSong(std::string bytes,
                                                             std::int64_t endTick,
                                                             std::chrono::microseconds duration) {
    std::shared_ptr<RenderedSong> song;
    fluid_synth_t* synth = nullptr;
    bool fresh = false;
    {
        const std::lock_guard lock(mutex_);
        if (rendered_ == nullptr || rendered_->bytes() != bytes) {
            if (rendered_ != nullptr) {
                rendered_->abandon();
            }
            if (!ensureSynth()) {
                rendered_.reset();
                return nullptr;
            }
            rendered_ = std::make_shared<RenderedSong>(std::move(bytes), endTick, duration);
            fresh = true;
        }
        song = rendered_;
        synth = synth_;
    }
    if (fresh) {
        // The thread of an earlier song sees it abandoned and ends.
        stopRenderer();
        renderer_ = std::thread([this, song, synth] { renderAhead(song, synth); });
    }
    return song;
}

void FluidSynthEngine::wakeOutput() {
    if (pulse_ != nullptr) {
        pulse_->wake();
    }
}

void FluidSynthEngine::liveSongRuns(bool running) {
    liveSongRuns_ = running;
    if (running) {
        wakeOutput();
    }
}

bool FluidSynthEngine::audible() const {
    if (heard_ != nullptr) {
        return heard_->running();
    }
    // A song synthesized as it plays has the synthesizer alone.
    return liveSongRuns_ && rendered_ == nullptr && synth_ != nullptr;
}

void FluidSynthEngine::stopRenderer() {
    if (renderer_.joinable()) {
        renderer_.join();
    }
}

void FluidSynthEngine::renderAhead(const std::shared_ptr<RenderedSong>& song,
                                   fluid_synth_t* synth) {
    // This thread alone: on Linux each thread has a niceness of its own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kRendererNice);
    while (!song->complete()) {
        if (song->abandoned()) {
            // Its player goes while the synthesizer is still there.
            song->finish(synth);
            return;
        }
        song->renderTo(synth, song->renderedFrames() + kAheadFrames);
    }
    {
        const std::lock_guard lock(mutex_);
        if (rendered_ != song || synth_ != synth) {
            return;  // another song has the synthesizer now
        }
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    // The soundfont's samples were freed in many pieces: give the pages back.
    malloc_trim(0);
}

bool FluidSynthEngine::ensureSynth() {
    if (synth_ != nullptr) {
        return true;
    }
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) {
        return false;
    }
    if (!soundfont_.empty()) {
        const QuietGlibLog quiet;
        fluid_synth_sfload(synth_, soundfont_.c_str(), 1);
    }
    return true;
}

bool FluidSynthEngine::render(float* out, std::size_t frames) {
    if (hasDriver()) {
        return false;
    }
    return renderInterleaved(out, frames);
}

bool FluidSynthEngine::renderInterleaved(float* out, std::size_t frames) {
    const std::lock_guard lock(mutex_);
    return produce(out, frames);
}

bool FluidSynthEngine::produce(float* out, std::size_t frames) {
    if (heard_ != nullptr) {
        heard_->produce(synth_, out, frames);
        return true;
    }
    if (rendered_ != nullptr || synth_ == nullptr) {
        // The synthesizer, if any, is the rendered song's.
        std::fill(out, out + frames * 2, 0.0F);
        return true;
    }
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

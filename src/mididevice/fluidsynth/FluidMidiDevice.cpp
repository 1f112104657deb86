/*
 * Plays MIDI files for the command interface through an engine loaded on first need. sendString
 * goes to the sequencer, which calls back into open to read and check the file and get a playback.
 * prepare can do the reading and engine set-up earlier on a thread of its own. That thread writes
 * the same engine members that the other methods use, so those call settle to join it before
 * touching them.
 */
#include "mididevice/fluidsynth/FluidMidiDevice.h"

#include <memory>
#include <optional>
#include <utility>

#include "mididevice/ClockPlayback.h"
#include "mididevice/MciCommand.h"
#include "mididevice/MciError.h"
#include "mididevice/MidiFileReader.h"
#include "mididevice/SongPlayback.h"
#include "mididevice/SoundfontLocator.h"
#include "mididevice/StandardMidiFile.h"
#include "mididevice/fluidsynth/EngineModule.h"

namespace velmo::mididevice::fluidsynth {

FluidMidiDevice::FluidMidiDevice(FluidMidiOptions options)
    : options_(std::move(options)),
      sequencer_([this](const MciCommand& command, std::unique_ptr<SongPlayback>& playback) {
          // The sequencer keeps `this`, so the device must stay at its address.
          return open(command, playback);
      }) {
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::steady_clock::now(); };
    }
}

FluidMidiDevice::~FluidMidiDevice() {
    // The thread works on this object's members, and destroying a std::thread that is still
    // joinable ends the program.
    settle();
}

void FluidMidiDevice::settle() const {
    if (preparer_.joinable()) {
        preparer_.join();
    }
}

void FluidMidiDevice::prepare(std::string_view path) {
    // The thread is tested first: while it is joinable, it may be writing engineStarted_, which
    // then is not read.
    if (preparer_.joinable() || engineStarted_) {
        return;
    }
    // The path is copied because the caller's view may be gone before the thread runs.
    preparer_ = std::thread([this, file = std::string(path)] { prepareSong(file); });
}

void FluidMidiDevice::prepareSong(const std::string& path) {
    // At the usual priority: the first level's start waits for this set-up
    // if it comes first, and the synthesis itself runs at a low one.
    MidiFileRead file = readMidiFile(path, options_.maxFileBytes);
    // Errors are dropped here; open reads the file again and reports them.
    if (file.error != mcierror::kNone) {
        return;
    }
    const std::optional<StandardMidiFile> midi = StandardMidiFile::parse(file.bytes);
    if (!midi) {
        return;
    }
    startEngine();
    if (engine_) {
        engine_->prepare(std::move(file.bytes), midi->endTick(),
                         std::chrono::microseconds(midi->durationMicros()));
    }
}

unsigned FluidMidiDevice::sendString(std::string_view command, char* reply,
                                     std::size_t replyCapacity) {
    return sequencer_.sendString(command, reply, replyCapacity);
}

unsigned FluidMidiDevice::open(const MciCommand& command, std::unique_ptr<SongPlayback>& playback) {
    // Must come before startEngine, or both threads could be starting the engine at once.
    settle();
    MidiFileRead file = readMidiFile(command.path, options_.maxFileBytes);
    if (file.error != mcierror::kNone) {
        return file.error;
    }
    const std::optional<StandardMidiFile> midi = StandardMidiFile::parse(file.bytes);
    if (!midi) {
        return mcierror::kInvalidFile;
    }
    startEngine();

    if (engine_) {
        // `midi` holds only numbers and no view into the bytes, so they can be moved away.
        playback = engine_->play(std::move(file.bytes), midi->endTick(),
                                 std::chrono::microseconds(midi->durationMicros()), options_.clock);
    }
    if (!playback) {
        // With no engine, or one that refuses the song, the open still succeeds and the song runs
        // silently by the clock.
        playback = std::make_unique<ClockPlayback>(
            std::chrono::microseconds(midi->durationMicros()), options_.clock);
    }
    return mcierror::kNone;
}

void FluidMidiDevice::startEngine() {
    if (engineStarted_) {
        return;
    }
    // Set before the attempt, so a failed start is not repeated for later songs.
    engineStarted_ = true;
    SynthConfig config;
    if (!options_.soundfont.empty()) {
        config.soundfonts.push_back(options_.soundfont);
    }
    // These follow the configured soundfont, which is therefore tried first.
    for (std::string& candidate : defaultSoundfontCandidates()) {
        config.soundfonts.push_back(std::move(candidate));
    }
    config.gain = options_.gain;
    config.longestRendered = options_.longestRendered;
    noSoundfont_ = findSoundfont(config.soundfonts).empty();
    if (options_.startAudioDriver) {
        if (noSoundfont_) {
            return;  // nothing to hear: keep time only, and open no sound output
        }
        config.audioDrivers = options_.audioDrivers;
    }
    engine_ = makeEngine(
        options_.engineModule.empty() ? defaultEngineModule() : options_.engineModule, config);
}

bool FluidMidiDevice::render(float* out, std::size_t frames) {
    settle();
    return engine_ != nullptr && engine_->render(out, frames);
}

bool FluidMidiDevice::missingSoundfont() const {
    settle();
    // Also true when a soundfont file exists but the engine could load none.
    return engineStarted_ && (noSoundfont_ || (engine_ != nullptr && !engine_->hasSoundfont()));
}

FluidMidiDevice::Sound FluidMidiDevice::sound() const {
    settle();
    if (!engineStarted_) {
        return Sound::NotStarted;
    }
    return engine_ != nullptr && engine_->hasSoundfont() ? Sound::Synthesized : Sound::Silent;
}

}  // namespace velmo::mididevice::fluidsynth

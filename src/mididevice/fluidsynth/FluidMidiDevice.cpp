#include "mididevice/fluidsynth/FluidMidiDevice.h"

#include <cstring>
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

namespace {

// Writes `text` and its NUL when both fit; otherwise leaves the buffer as
// it was. A zero capacity asks for no reply.
unsigned writeReply(std::string_view text, char* reply, std::size_t replyCapacity) {
    if (reply == nullptr || replyCapacity == 0) {
        return mcierror::kNone;
    }
    if (text.size() >= replyCapacity) {
        return mcierror::kParamOverflow;
    }
    std::memcpy(reply, text.data(), text.size());
    reply[text.size()] = '\0';
    return mcierror::kNone;
}

}  // namespace

FluidMidiDevice::FluidMidiDevice(FluidMidiOptions options) : options_(std::move(options)) {
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::steady_clock::now(); };
    }
}

FluidMidiDevice::~FluidMidiDevice() = default;

unsigned FluidMidiDevice::sendString(std::string_view command, char* reply,
                                     std::size_t replyCapacity) {
    const MciCommand::Parsed parsed = MciCommand::parse(command);
    if (parsed.error != mcierror::kNone) {
        return parsed.error;
    }
    const MciCommand& cmd = parsed.command;
    if (cmd.verb == MciVerb::Open) {
        const unsigned error = open(cmd);
        return error != mcierror::kNone ? error : writeReply({}, reply, replyCapacity);
    }
    if (!song_ || song_->alias != cmd.alias) {
        return mcierror::kInvalidDeviceName;
    }
    noticeEnd();
    Song& song = *song_;
    switch (cmd.verb) {
        case MciVerb::Play:
        case MciVerb::Resume:
            if (cmd.verb == MciVerb::Resume && song.mode != Mode::Paused) {
                break;
            }
            // At the end already, as after a song played out: nothing to
            // play until it is sought back.
            if (song.mode != Mode::Playing && !song.playback->finished()) {
                song.playback->start();
                song.mode = Mode::Playing;
            }
            break;
        case MciVerb::Pause:
            song.playback->halt();
            song.mode = song.mode == Mode::Stopped ? Mode::Stopped : Mode::Paused;
            break;
        case MciVerb::Stop:
            song.playback->halt();
            song.mode = Mode::Stopped;
            break;
        case MciVerb::SeekToStart:
            song.playback->rewind();
            song.mode = Mode::Stopped;
            break;
        case MciVerb::StatusMode:
            return status(reply, replyCapacity);
        case MciVerb::Close:
            song_.reset();
            break;
        case MciVerb::Open:
            break;
    }
    return writeReply({}, reply, replyCapacity);
}

unsigned FluidMidiDevice::open(const MciCommand& command) {
    if (song_) {
        return song_->alias == command.alias ? mcierror::kDuplicateAlias : mcierror::kDeviceOpen;
    }
    MidiFileRead file = readMidiFile(command.path, options_.maxFileBytes);
    if (file.error != mcierror::kNone) {
        return file.error;
    }
    const std::optional<StandardMidiFile> midi = StandardMidiFile::parse(file.bytes);
    if (!midi) {
        return mcierror::kInvalidFile;
    }
    startEngine();

    std::unique_ptr<SongPlayback> playback;
    if (engine_) {
        playback = engine_->play(std::move(file.bytes), midi->endTick(),
                                 std::chrono::microseconds(midi->durationMicros()), options_.clock);
    }
    if (!playback) {
        playback = std::make_unique<ClockPlayback>(
            std::chrono::microseconds(midi->durationMicros()), options_.clock);
    }
    song_ = Song{command.alias, Mode::Stopped, std::move(playback)};
    return mcierror::kNone;
}

void FluidMidiDevice::startEngine() {
    if (engineStarted_) {
        return;
    }
    engineStarted_ = true;
    SynthConfig config;
    if (!options_.soundfont.empty()) {
        config.soundfonts.push_back(options_.soundfont);
    }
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

void FluidMidiDevice::noticeEnd() {
    if (song_ && song_->mode == Mode::Playing && song_->playback->finished()) {
        song_->mode = Mode::Stopped;
    }
}

unsigned FluidMidiDevice::status(char* reply, std::size_t replyCapacity) {
    switch (song_->mode) {
        case Mode::Playing:
            return writeReply("playing", reply, replyCapacity);
        case Mode::Paused:
            return writeReply("paused", reply, replyCapacity);
        case Mode::Stopped:
            break;
    }
    return writeReply("stopped", reply, replyCapacity);
}

bool FluidMidiDevice::render(float* out, std::size_t frames) {
    return engine_ != nullptr && engine_->render(out, frames);
}

bool FluidMidiDevice::missingSoundfont() const {
    return engineStarted_ && (noSoundfont_ || (engine_ != nullptr && !engine_->hasSoundfont()));
}

FluidMidiDevice::Sound FluidMidiDevice::sound() const {
    if (!engineStarted_) {
        return Sound::NotStarted;
    }
    return engine_ != nullptr && engine_->hasSoundfont() ? Sound::Synthesized : Sound::Silent;
}

}  // namespace velmo::mididevice::fluidsynth

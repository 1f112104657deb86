#include "web/WebMci.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "mididevice/MciCommand.h"
#include "mididevice/MciError.h"
#include "mididevice/SongPlayback.h"
#include "mididevice/StandardMidiFile.h"
#include "web/ServicesBridge.h"

namespace velmo::web {
namespace {

namespace mcierror = mididevice::mcierror;
using mididevice::MciVerb;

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

// The song's time by the clock, with the synthesizer in the page told of
// every move.
class PagePlayback final : public mididevice::SongPlayback {
  public:
    PagePlayback(std::chrono::microseconds duration, WebMci::Clock clock)
        : time_(duration, std::move(clock)) {}
    ~PagePlayback() override { velmo_music_close(); }
    PagePlayback(const PagePlayback&) = delete;
    PagePlayback& operator=(const PagePlayback&) = delete;

    void start() override {
        time_.start();
        velmo_music_play();
    }
    void halt() override {
        time_.halt();
        velmo_music_stop();
    }
    void rewind() override {
        time_.rewind();
        velmo_music_rewind();
    }
    bool finished() override { return time_.finished(); }

  private:
    mididevice::ClockPlayback time_;
};

}  // namespace

WebMci::WebMci(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] { return std::chrono::steady_clock::now(); };
    }
}

WebMci::~WebMci() = default;

unsigned WebMci::sendString(std::string_view command, char* reply, std::size_t replyCapacity) {
    const mididevice::MciCommand::Parsed parsed = mididevice::MciCommand::parse(command);
    if (parsed.error != mcierror::kNone) {
        return parsed.error;
    }
    const mididevice::MciCommand& cmd = parsed.command;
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
            velmo_music_polled();
            return writeReply(song.mode == Mode::Playing  ? "playing"
                              : song.mode == Mode::Paused ? "paused"
                                                          : "stopped",
                              reply, replyCapacity);
        case MciVerb::Close:
            song_.reset();
            break;
        case MciVerb::Open:
            break;
    }
    return writeReply({}, reply, replyCapacity);
}

unsigned WebMci::open(const mididevice::MciCommand& command) {
    if (song_) {
        return song_->alias == command.alias ? mcierror::kDuplicateAlias : mcierror::kDeviceOpen;
    }
    const std::size_t cut = command.path.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? command.path : command.path.substr(cut + 1);
    std::size_t size = 0;
    char* data = velmo_music_file(name.c_str(), &size);
    if (data == nullptr) {
        return mcierror::kFileNotFound;
    }
    const std::string bytes(data, size);
    std::free(data);  // NOLINT(*-no-malloc): allocated by the JavaScript side
    if (bytes.size() > kMaxFileBytes) {
        return mcierror::kInvalidFile;
    }
    const std::optional<mididevice::StandardMidiFile> midi =
        mididevice::StandardMidiFile::parse(bytes);
    if (!midi) {
        return mcierror::kInvalidFile;
    }
    velmo_music_load(bytes.data(), bytes.size());
    song_ = Song{
        command.alias, Mode::Stopped,
        std::make_unique<PagePlayback>(std::chrono::microseconds(midi->durationMicros()), clock_)};
    return mcierror::kNone;
}

void WebMci::noticeEnd() {
    if (song_ && song_->mode == Mode::Playing && song_->playback->finished()) {
        song_->mode = Mode::Stopped;
    }
}

}  // namespace velmo::web

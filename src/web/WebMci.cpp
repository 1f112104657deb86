#include "web/WebMci.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "mididevice/MciCommand.h"
#include "mididevice/MciError.h"
#include "mididevice/SongPlayback.h"
#include "mididevice/StandardMidiFile.h"
#include "web/ServicesBridge.h"

namespace velmo::web {
namespace {

namespace mcierror = mididevice::mcierror;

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

// A MIDI file as the page gets it: its bytes and how long it plays.
struct PageSong {
    std::string bytes;                   // the whole file
    std::chrono::microseconds duration;  // to its last event
};

double seconds(std::chrono::microseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

// Reads the file `path` stands for (its last name: the game's tune beside
// the page, or the player's own music) into `song`: kNone, or the error an
// open reports.
unsigned readSong(std::string_view path, PageSong& song) {
    const std::size_t cut = path.find_last_of("/\\");
    const std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
    std::size_t size = 0;
    char* data = velmo_music_file(name.c_str(), &size);
    if (data == nullptr) {
        return mcierror::kFileNotFound;
    }
    song.bytes.assign(data, size);
    std::free(data);  // NOLINT(*-no-malloc): allocated by the JavaScript side
    if (song.bytes.size() > WebMci::kMaxFileBytes) {
        return mcierror::kInvalidFile;
    }
    const std::optional<mididevice::StandardMidiFile> midi =
        mididevice::StandardMidiFile::parse(song.bytes);
    if (!midi) {
        return mcierror::kInvalidFile;
    }
    song.duration = std::chrono::microseconds(midi->durationMicros());
    return mcierror::kNone;
}

}  // namespace

WebMci::WebMci(Clock clock)
    : clock_(std::move(clock)),
      sequencer_(
          [this](const mididevice::MciCommand& command,
                 std::unique_ptr<mididevice::SongPlayback>& playback) {
              return open(command, playback);
          },
          [] { velmo_music_polled(); }) {
    if (!clock_) {
        clock_ = [] { return std::chrono::steady_clock::now(); };
    }
}

WebMci::~WebMci() = default;

unsigned WebMci::sendString(std::string_view command, char* reply, std::size_t replyCapacity) {
    return sequencer_.sendString(command, reply, replyCapacity);
}

void WebMci::prepare(std::string_view path) {
    PageSong song;
    if (readSong(path, song) == mcierror::kNone) {
        velmo_music_prepare(song.bytes.data(), song.bytes.size(), seconds(song.duration));
    }
}

unsigned WebMci::open(const mididevice::MciCommand& command,
                      std::unique_ptr<mididevice::SongPlayback>& playback) {
    PageSong song;
    const unsigned error = readSong(command.path, song);
    if (error != mcierror::kNone) {
        return error;
    }
    velmo_music_load(song.bytes.data(), song.bytes.size(), seconds(song.duration));
    playback = std::make_unique<PagePlayback>(song.duration, clock_);
    return mcierror::kNone;
}

}  // namespace velmo::web

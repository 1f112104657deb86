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

unsigned WebMci::open(const mididevice::MciCommand& command,
                      std::unique_ptr<mididevice::SongPlayback>& playback) {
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
    const std::chrono::microseconds duration(midi->durationMicros());
    velmo_music_load(bytes.data(), bytes.size(), std::chrono::duration<double>(duration).count());
    playback = std::make_unique<PagePlayback>(duration, clock_);
    return mcierror::kNone;
}

}  // namespace velmo::web

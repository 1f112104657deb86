#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "mididevice/ClockPlayback.h"
#include "mididevice/MciSequencer.h"
#include "platform/MciInterface.h"

namespace velmo::web {

// The music device behind the command-string interface, in the browser.
//
// Commands as on the desktop (MciSequencer). A path stands for its last name: the game's tune
// beside the page, unless the player has chosen music of their own, which then plays in its place.
//
// A song keeps its time by the clock: once it has played to its last event
// it reads as stopped, and play leaves it there until it is sought back to
// the start, so the game's poll loops it as on the desktop. The page's
// synthesizer plays along; it is set up, with its soundfont, at the first
// open (or at prepare(), when the soundfont is kept from an earlier visit),
// and it is heard once the player's first gesture has let the page make
// sound.
class WebMci final : public MciInterface {
  public:
    using Clock = mididevice::ClockPlayback::Clock;

    // `clock` keeps the songs' time; the steady clock when empty.
    explicit WebMci(Clock clock = {});
    ~WebMci() override;
    WebMci(const WebMci&) = delete;
    WebMci& operator=(const WebMci&) = delete;

    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity) override;
    void prepare(std::string_view path) override;

    // Larger files are refused unread, as on the desktop.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  private:
    unsigned open(const mididevice::MciCommand& command,
                  std::unique_ptr<mididevice::SongPlayback>& playback);

    Clock clock_;
    mididevice::MciSequencer sequencer_;
};

}  // namespace velmo::web

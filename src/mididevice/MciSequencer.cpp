/*
 * Runs the command strings for a single open song. sendString parses a text, sends an open to the
 * device's opener, and matches the other verbs against the one song's alias before acting on its
 * playback. The mode is kept here, beside a playback that has its own position, so noticeEnd has
 * to bring the two into line before a verb reads the mode. Replies go through writeReply.
 */
#include "mididevice/MciSequencer.h"

#include <cstring>
#include <utility>

#include "mididevice/MciError.h"

namespace velmo::mididevice {
namespace {

// Writes `text` and its NUL when both fit; otherwise leaves the buffer as
// it was. A zero capacity asks for no reply.
unsigned writeReply(std::string_view text, char* reply, std::size_t replyCapacity) {
    if (reply == nullptr || replyCapacity == 0) {
        return mcierror::kNone;
    }
    // The NUL counts too: "stopped" has 7 characters, so a capacity of 8 fits and 7 gives
    // kParamOverflow.
    if (text.size() >= replyCapacity) {
        return mcierror::kParamOverflow;
    }
    if (!text.empty()) {  // an empty view may have no data at all
        std::memcpy(reply, text.data(), text.size());
    }
    reply[text.size()] = '\0';
    return mcierror::kNone;
}

}  // namespace

MciSequencer::MciSequencer(Opener opener, std::function<void()> onStatus)
    : opener_(std::move(opener)), onStatus_(std::move(onStatus)) {}

unsigned MciSequencer::sendString(std::string_view command, char* reply,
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
    // The playback does not announce its end, so it is asked here. Without this, a status would
    // still answer "playing" and a pause would turn a finished song into a paused one.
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
            // Pausing a stopped song leaves it stopped, so a later resume does nothing; only play
            // starts it.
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
            if (onStatus_) {
                onStatus_();
            }
            return writeReply(song.mode == Mode::Playing  ? "playing"
                              : song.mode == Mode::Paused ? "paused"
                                                          : "stopped",
                              reply, replyCapacity);
        case MciVerb::Close:
            // Destroys the playback along with the song; `song` refers to nothing after this.
            song_.reset();
            break;
        case MciVerb::Open:
            break;
    }
    // An empty reply needs only its NUL, so it fits any nonzero capacity.
    return writeReply({}, reply, replyCapacity);
}

unsigned MciSequencer::open(const MciCommand& command) {
    if (song_) {
        return song_->alias == command.alias ? mcierror::kDuplicateAlias : mcierror::kDeviceOpen;
    }
    std::unique_ptr<SongPlayback> playback;
    // song_ is filled only after the opener succeeds, so a failed open leaves the alias free for
    // another try.
    const unsigned error = opener_(command, playback);
    if (error != mcierror::kNone) {
        return error;
    }
    song_ = Song{command.alias, Mode::Stopped, std::move(playback)};
    return mcierror::kNone;
}

void MciSequencer::noticeEnd() {
    if (song_ && song_->mode == Mode::Playing && song_->playback->finished()) {
        song_->mode = Mode::Stopped;
    }
}

}  // namespace velmo::mididevice

/*
 * Synthesizes a song into a fixed sample buffer and plays it back from there. renderTo() extends
 * the buffer piece by piece, publishing progress through the atomic frames_, and copy() reads up
 * to that count without the song's mutex. RenderedPlayback keeps a read position into the shared
 * song; its produce() first asks for more synthesis when the buffer is short, then copies and
 * moves on. Playback state is guarded by the engine's mutex, while synthMutex_ guards the player
 * and the rendering. Once the end and its tail are rendered, finishLocked() drops the player and
 * marks the song complete.
 */
#include "mididevice/fluidsynth/RenderedSong.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "mididevice/fluidsynth/FluidSynthEngine.h"

namespace velmo::mididevice::fluidsynth {

namespace {

constexpr std::size_t kChannels = 2;
// Frames synthesized at a time: the end is found to within one piece, and
// the output waits at most one piece for the mutex.
constexpr std::size_t kPieceFrames = 512;
// Kept past the last event: the notes' release and the reverb. The game
// polls the status once a second and rewinds at once; any longer song-end
// sound would be cut there anyway.
constexpr std::size_t kTailFrames = static_cast<std::size_t>(FluidSynthEngine::kSampleRate);
// Room for the synthesizer's own rounding of the song's length.
constexpr std::size_t kSlackFrames = 2 * static_cast<std::size_t>(FluidSynthEngine::kSampleRate);
constexpr float kFullScale = 32767.0F;

// Rounds up, so a fraction of a frame still gets a whole one: 1,500,000 microseconds give one and
// a half times the sample rate.
std::size_t framesOf(std::chrono::microseconds duration) {
    return static_cast<std::size_t>(
        std::ceil(static_cast<double>(duration.count()) * FluidSynthEngine::kSampleRate / 1e6));
}

}  // namespace

// The buffer never grows, so its size is settled here: a ten-second song gets room for thirteen
// seconds, with the tail and the slack.
RenderedSong::RenderedSong(std::string bytes, std::int64_t endTick,
                           std::chrono::microseconds duration)
    : bytes_(std::move(bytes)),
      endTick_(endTick),
      capacityFrames_(framesOf(duration) + kTailFrames + kSlackFrames),
      // Left uninitialized: pages become resident only as they are written.
      samples_(new std::int16_t[capacityFrames_ * kChannels]) {}

RenderedSong::~RenderedSong() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
}

std::optional<std::size_t> RenderedSong::endFrame() const {
    const std::size_t end = endFrame_;
    return end == kUnknown ? std::nullopt : std::optional<std::size_t>(end);
}

// On failure player_ may stay set; renderTo() then calls finishLocked(), which deletes it.
bool RenderedSong::startPlayer(fluid_synth_t* synth) {
    player_ = new_fluid_player(synth);
    return player_ != nullptr &&
           fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) == FLUID_OK &&
           fluid_player_play(player_) == FLUID_OK;
}

// `frames` counts from the song's start, not from the last call, so a caller that waited for the
// mutex may find its share already done and adds nothing.
bool RenderedSong::renderTo(fluid_synth_t* synth, std::size_t frames) {
    const std::lock_guard lock(synthMutex_);
    if (complete_) {
        return !failed_;
    }
    if (player_ == nullptr && !startPlayer(synth)) {
        failed_ = true;
        finishLocked(synth);
        return false;
    }
    float piece[kPieceFrames * kChannels];
    while (!complete_ && frames_ < frames) {
        const std::size_t done = frames_;
        const std::size_t count = std::min(kPieceFrames, capacityFrames_ - done);
        // Reverb and chorus are mixed in.
        if (fluid_synth_write_float(synth, static_cast<int>(count), piece, 0, 2, piece, 1, 2) !=
            FLUID_OK) {
            failed_ = true;
            finishLocked(synth);
            return false;
        }
        std::int16_t* out = samples_.get() + done * kChannels;
        for (std::size_t i = 0; i < count * kChannels; ++i) {
            out[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(piece[i], -1.0F, 1.0F) * kFullScale));
        }
        // Stored only after the samples are written: copy() reads without the mutex and relies on
        // everything below this count.
        frames_ = done + count;
        if (endFrame_ == kUnknown) {
            if (fluid_player_get_current_tick(player_) >= endTick_) {
                // Rounded up to the piece's end: a last event reached at frame 1000 gives 1024.
                endFrame_ = frames_.load();
            } else if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
                failed_ = true;  // done without reaching the end: it did not load
            }
        }
        if (failed_ || (endFrame_ != kUnknown && frames_ >= endFrame_ + kTailFrames) ||
            frames_ >= capacityFrames_) {
            finishLocked(synth);
        }
    }
    return !failed_;
}

void RenderedSong::finish(fluid_synth_t* synth) {
    const std::lock_guard lock(synthMutex_);
    finishLocked(synth);
}

void RenderedSong::finishLocked(fluid_synth_t* synth) {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        // A deleted player leaves its notes held.
        fluid_synth_all_sounds_off(synth, -1);
    }
    if (endFrame_ == kUnknown) {
        // A song cut short ends where its samples end, so finished() can still come true by
        // position.
        endFrame_ = frames_.load();
    }
    // Set last, so whoever sees the song complete also finds its end known.
    complete_ = true;
}

void RenderedSong::copy(std::size_t from, float* out, std::size_t frames) const {
    // Read once, so the copied part and the silence agree while rendering goes on: with 1000
    // frames rendered, 512 from 900 give 100 copied and 412 silent.
    const std::size_t rendered = frames_;
    const std::size_t have = rendered > from ? std::min(frames, rendered - from) : 0;
    const std::int16_t* in = samples_.get() + from * kChannels;
    for (std::size_t i = 0; i < have * kChannels; ++i) {
        out[i] = static_cast<float>(in[i]) / kFullScale;
    }
    std::fill(out + have * kChannels, out + frames * kChannels, 0.0F);
}

RenderedPlayback::RenderedPlayback(FluidSynthEngine& engine, std::shared_ptr<RenderedSong> song,
                                   std::chrono::microseconds duration, ClockPlayback::Clock clock)
    : engine_(engine), song_(std::move(song)), onClock_(duration, std::move(clock)) {
    const std::lock_guard lock(engine_.mutex());
    engine_.hear(this);
}

RenderedPlayback::~RenderedPlayback() {
    // produce() runs under this mutex too, so the playback is not withdrawn in the middle of a
    // block.
    const std::lock_guard lock(engine_.mutex());
    engine_.hear(nullptr);
}

void RenderedPlayback::start() {
    const std::lock_guard lock(engine_.mutex());
    if (!running_) {
        running_ = true;
        onClock_.start();
        engine_.wakeOutput();
    }
}

void RenderedPlayback::halt() {
    const std::lock_guard lock(engine_.mutex());
    running_ = false;
    onClock_.halt();
}

void RenderedPlayback::rewind() {
    const std::lock_guard lock(engine_.mutex());
    running_ = false;
    position_ = 0;
    onClock_.rewind();
}

bool RenderedPlayback::finished() {
    const std::lock_guard lock(engine_.mutex());
    if (song_->failed()) {
        return true;
    }
    const std::optional<std::size_t> end = song_->endFrame();
    return (end && position_ >= *end) || onClock_.finished();
}

void RenderedPlayback::produce(fluid_synth_t* synth, float* out, std::size_t frames) {
    if (!running_) {
        std::fill(out, out + frames * kChannels, 0.0F);
        return;
    }
    // Caught up with the rendering thread: synthesize the next part here.
    if (!song_->complete() && synth != nullptr && song_->renderedFrames() < position_ + frames) {
        // At position 2048 with 2560 frames rendered, a block of 1024 asks for 3072, one more
        // piece. If that fails, copy() fills the gap with silence.
        song_->renderTo(synth, position_ + frames);
    }
    song_->copy(position_, out, frames);
    position_ += frames;
}

}  // namespace velmo::mididevice::fluidsynth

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

std::size_t framesOf(std::chrono::microseconds duration) {
    return static_cast<std::size_t>(
        std::ceil(static_cast<double>(duration.count()) * FluidSynthEngine::kSampleRate / 1e6));
}

}  // namespace

RenderedSong::RenderedSong(std::string bytes, std::int64_t endTick,
                           std::chrono::microseconds duration)
    : bytes_(std::move(bytes)),
      endTick_(endTick),
      capacityFrames_(framesOf(duration) + kTailFrames + kSlackFrames) {
    // Address space only: pages are resident as they are written.
    samples_.reserve(capacityFrames_ * kChannels);
}

RenderedSong::~RenderedSong() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
}

bool RenderedSong::renderTo(fluid_synth_t* synth, std::size_t frames) {
    if (complete_) {
        return true;
    }
    if (player_ == nullptr) {
        player_ = new_fluid_player(synth);
        if (player_ == nullptr ||
            fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) != FLUID_OK ||
            fluid_player_play(player_) != FLUID_OK) {
            failed_ = true;
            finish(synth);
            return false;
        }
    }
    float piece[kPieceFrames * kChannels];
    while (!complete_ && renderedFrames() < frames) {
        const std::size_t count = std::min(kPieceFrames, capacityFrames_ - renderedFrames());
        // Reverb and chorus are mixed in.
        if (fluid_synth_write_float(synth, static_cast<int>(count), piece, 0, 2, piece, 1, 2) !=
            FLUID_OK) {
            failed_ = true;
            finish(synth);
            return false;
        }
        for (std::size_t i = 0; i < count * kChannels; ++i) {
            samples_.push_back(static_cast<std::int16_t>(
                std::lround(std::clamp(piece[i], -1.0F, 1.0F) * kFullScale)));
        }
        if (!endFrame_) {
            if (fluid_player_get_current_tick(player_) >= endTick_) {
                endFrame_ = renderedFrames();
            } else if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
                failed_ = true;  // done without reaching the end: it did not load
            }
        }
        if (failed_ || (endFrame_ && renderedFrames() >= *endFrame_ + kTailFrames) ||
            renderedFrames() >= capacityFrames_) {
            finish(synth);
        }
    }
    return !failed_;
}

void RenderedSong::finish(fluid_synth_t* synth) {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        // A deleted player leaves its notes held.
        fluid_synth_all_sounds_off(synth, -1);
    }
    if (!endFrame_) {
        endFrame_ = renderedFrames();
    }
    complete_ = true;
}

void RenderedSong::copy(std::size_t from, float* out, std::size_t frames) const {
    const std::size_t have =
        renderedFrames() > from ? std::min(frames, renderedFrames() - from) : 0;
    const std::int16_t* in = samples_.data() + from * kChannels;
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
    const std::lock_guard lock(engine_.mutex());
    engine_.hear(nullptr);
}

void RenderedPlayback::start() {
    const std::lock_guard lock(engine_.mutex());
    if (!running_) {
        running_ = true;
        onClock_.start();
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
    if (!song_->complete() && synth != nullptr) {
        song_->renderTo(synth, position_ + frames);
    }
    song_->copy(position_, out, frames);
    position_ += frames;
}

}  // namespace velmo::mididevice::fluidsynth

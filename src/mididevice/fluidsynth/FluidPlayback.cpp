/*
 * Plays one MIDI song live on a FluidSynth player, with a clock running beside it as a second
 * measure of when the song ends. The song's bytes stay in memory for the object's lifetime, so
 * that rewinding can build a fresh player from them. Public calls take the engine's mutex, which
 * rendering holds too, and the private helpers rely on it being held already. Starting, halting
 * and dropping the player also tell the engine whether a live song runs, which decides whether its
 * PulseAudio output hears anything.
 */
#include "mididevice/fluidsynth/FluidPlayback.h"

#include <fluidsynth.h>

#include <mutex>
#include <utility>

#include "mididevice/fluidsynth/FluidSynthEngine.h"

namespace velmo::mididevice::fluidsynth {

std::unique_ptr<FluidPlayback> FluidPlayback::create(FluidSynthEngine& engine, std::string bytes,
                                                     std::int64_t endTick,
                                                     std::chrono::microseconds duration,
                                                     ClockPlayback::Clock clock) {
    std::unique_ptr<FluidPlayback> playback(
        new FluidPlayback(engine, std::move(bytes), endTick, duration, std::move(clock)));
    // Declared after the playback, so on a failed return it is released first; the playback's
    // destructor locks this same non-recursive mutex and would otherwise deadlock.
    const std::lock_guard lock(engine.mutex());
    if (!playback->makePlayer()) {
        return nullptr;
    }
    return playback;
}

FluidPlayback::FluidPlayback(FluidSynthEngine& engine, std::string bytes, std::int64_t endTick,
                             std::chrono::microseconds duration, ClockPlayback::Clock clock)
    : engine_(engine),
      bytes_(std::move(bytes)),
      endTick_(endTick),
      onClock_(duration, std::move(clock)) {}

FluidPlayback::~FluidPlayback() {
    const std::lock_guard lock(engine_.mutex());
    dropPlayer();
}

bool FluidPlayback::makePlayer() {
    player_ = new_fluid_player(engine_.synth());
    if (player_ == nullptr) {
        return false;
    }
    // From memory: the file was read and checked once, and whatever now
    // stands under its name is never opened by the player.
    if (fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) != FLUID_OK) {
        dropPlayer();
        return false;
    }
    return true;
}

void FluidPlayback::dropPlayer() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        // A deleted player leaves its notes held.
        fluid_synth_all_sounds_off(engine_.synth(), -1);
    }
    running_ = false;
    engine_.liveSongRuns(false);
}

void FluidPlayback::start() {
    const std::lock_guard lock(engine_.mutex());
    if (player_ != nullptr && !running_) {
        running_ = fluid_player_play(player_) == FLUID_OK;
        if (running_) {
            onClock_.start();
            engine_.liveSongRuns(true);
        }
    }
}

void FluidPlayback::halt() {
    const std::lock_guard lock(engine_.mutex());
    if (player_ != nullptr && running_) {
        fluid_player_stop(player_);
        fluid_synth_all_sounds_off(engine_.synth(), -1);
        running_ = false;
        engine_.liveSongRuns(false);
    }
    // Outside the condition, so the clock halts even when there is no player.
    onClock_.halt();
}

void FluidPlayback::rewind() {
    const std::lock_guard lock(engine_.mutex());
    // Leaves the song stopped: start() must follow. If no new player can be made, start() does
    // nothing and finished() returns true.
    dropPlayer();
    makePlayer();
    onClock_.rewind();
}

bool FluidPlayback::finished() {
    const std::lock_guard lock(engine_.mutex());
    if (player_ == nullptr) {
        return true;
    }
    // Whichever comes first: with endTick_ 1920, a player only at tick 1500 still counts as
    // finished once the clock has run out.
    if (fluid_player_get_current_tick(player_) >= endTick_ || onClock_.finished()) {
        return true;
    }
    // Done while running without reaching the end: the player could not
    // load the song after all.
    return running_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE;
}

}  // namespace velmo::mididevice::fluidsynth

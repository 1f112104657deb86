#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmo::mididevice {

// The timing of a Standard MIDI File, read while checking that every chunk
// and event is well formed, so that only files the synthesizer's player can
// load are handed to it.
class StandardMidiFile {
  public:
    // Accepts format 0 and 1 files with metrical timing (ticks per quarter
    // note) whose tracks all parse to their end; nullopt for anything else,
    // including SMPTE timing and format 2, which the player does not play.
    static std::optional<StandardMidiFile> parse(std::string_view bytes);

    int format() const { return format_; }
    int trackCount() const { return trackCount_; }
    int ticksPerQuarter() const { return ticksPerQuarter_; }

    // Absolute tick of the last event of the longest track (its end-of-track
    // event, usually): the song has played out once the player reaches it.
    std::int64_t endTick() const { return endTick_; }

    // Song time in microseconds from tick 0 to `tick`, through the tempo
    // changes of every track (120 bpm until the first one).
    std::int64_t microsAt(std::int64_t tick) const;
    std::int64_t durationMicros() const { return microsAt(endTick_); }

    static constexpr std::uint32_t kDefaultTempo = 500000;

  private:
    struct TempoChange {
        std::int64_t tick;
        std::uint32_t microsPerQuarter;
    };

    int format_ = 0;
    int trackCount_ = 0;
    int ticksPerQuarter_ = 0;
    std::int64_t endTick_ = 0;
    std::vector<TempoChange> tempos_;  // sorted by tick
};

}  // namespace velmo::mididevice

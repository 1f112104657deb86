// The check of a MIDI file before the synthesizer's player gets it. Checked:
// an accepted file has a header the player plays (format 0 or 1, metrical
// timing, a single track in format 0), ticks within the player's int, a
// song time from 0 that never runs backwards and stays within what the
// slowest tempo allows; bytes after the last track change nothing.

#include <algorithm>
#include <climits>
#include <string>

#include "FuzzCheck.h"
#include "mididevice/StandardMidiFile.h"

namespace velmo::fuzz {
namespace {

using mididevice::StandardMidiFile;

// The slowest tempo a set-tempo event can give, in microseconds a quarter.
constexpr std::int64_t kSlowestTempo = 0xFFFFFF;

void checkAccepted(const StandardMidiFile& file) {
    require(file.format() == 0 || file.format() == 1, "format 0 or 1 only");
    require(file.trackCount() >= 1, "a track at least");
    require(file.format() == 1 || file.trackCount() == 1, "format 0 has one track");
    require(file.ticksPerQuarter() >= 1 && file.ticksPerQuarter() <= 0x7FFF,
            "metrical timing only");
    const std::int64_t end = file.endTick();
    require(end >= 0 && end <= INT_MAX, "ticks fit the player's int");
    require(file.microsAt(0) == 0, "the song starts at 0");
    require(file.durationMicros() == file.microsAt(end), "the song ends at its last tick");
    require(file.durationMicros() <= end * kSlowestTempo / file.ticksPerQuarter(),
            "no tick lasts longer than the slowest tempo allows");
    std::int64_t before = 0;
    for (const std::int64_t tick : {end / 7, end / 3, end / 2, end - 1, end, end + 1}) {
        const std::int64_t micros = file.microsAt(std::max<std::int64_t>(tick, 0));
        require(micros >= before, "song time never runs backwards");
        before = micros;
    }
}

}  // namespace
}  // namespace velmo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo::fuzz;
    const std::string_view bytes = bytesOf(data, size);
    const std::optional<StandardMidiFile> file = StandardMidiFile::parse(bytes);
    if (!file) {
        return 0;
    }
    checkAccepted(*file);
    const std::optional<StandardMidiFile> longer =
        StandardMidiFile::parse(std::string(bytes) + "MTrk\xFF\xFF\xFF\xFF trailing bytes");
    require(longer.has_value() && longer->format() == file->format() &&
                longer->trackCount() == file->trackCount() &&
                longer->ticksPerQuarter() == file->ticksPerQuarter() &&
                longer->endTick() == file->endTick() &&
                longer->durationMicros() == file->durationMicros(),
            "bytes after the last track change nothing");
    return 0;
}

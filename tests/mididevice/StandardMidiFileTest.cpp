/*
 * Checks the MIDI parser from both sides: songs whose length can be worked out by hand, and a
 * table of byte strings it must refuse. The songs come from TrackBuilder, and the table's helpers
 * bend one small valid file out of shape. A refusal shows as a result that tests false, so the
 * table cannot tell for which reason a file was turned down.
 */
#include "mididevice/StandardMidiFile.h"

#include <gtest/gtest.h>

#include <string>

#include "SmfBuilder.h"
#include "support/NamedCases.h"

namespace velmo::mididevice {
namespace {

using velmo::test::PrintTo;

using test::smf;
using test::smfHeader;
using test::TrackBuilder;

TEST(StandardMidiFile, EndsAtTheLastEventOfTheLongestTrackThroughEveryTempoChange) {
    // Track 0 holds the tempo map, track 1 the notes and runs longer; an
    // unknown chunk between them is skipped.
    const std::string tempoTrack =
        TrackBuilder().tempo(0, 1000000).tempo(960, 250000).endOfTrack(0).chunk();
    // Deltas count from the previous event, so the note ends at tick 1440 and the track at 1920.
    // The expected end thus includes the silent 480 ticks before the end-of-track event, well past
    // the tempo track's end at 960.
    const std::string noteTrack =
        TrackBuilder().noteOn(0, 60).noteOff(1440, 60).endOfTrack(480).chunk();
    // The header announces two tracks, leaving the unknown chunk out of the count. Its length is
    // odd and no padding follows, so the next chunk is found only by skipping exactly three bytes.
    const std::string file = smfHeader(1, 2, 480) + tempoTrack + "XFIH" +
                             TrackBuilder::bigEndian(3, 4) + "abc" + noteTrack;

    const auto midi = StandardMidiFile::parse(file);
    ASSERT_TRUE(midi);
    EXPECT_EQ(midi->format(), 1);
    EXPECT_EQ(midi->trackCount(), 2);
    EXPECT_EQ(midi->ticksPerQuarter(), 480);
    EXPECT_EQ(midi->endTick(), 1920);
    // 960 ticks at 1 s per quarter, then 960 ticks at 0.25 s per quarter.
    EXPECT_EQ(midi->microsAt(480), 1000000);
    EXPECT_EQ(midi->microsAt(960), 2000000);
    EXPECT_EQ(midi->durationMicros(), 2500000);
}

// The tempo changes at tick 480: 480 ticks at the default 500000 microseconds per quarter, then
// 480 at 250000. The last event has no status byte either, so the note-on status must outlive the
// tempo event before it.
TEST(StandardMidiFile, KeepsTheDefaultTempoUntilTheFirstChangeAndAcceptsRunningStatus) {
    // Running status: the second note-on and the note-offs give data bytes only.
    const std::string track = TrackBuilder()
                                  .noteOn(0, 60)
                                  .event(240, {62, 100})
                                  .event(240, {60, 0})
                                  .tempo(0, 250000)
                                  .event(480, {62, 0})
                                  .chunk();  // no end-of-track event: the chunk's end stands for it
    const auto midi = StandardMidiFile::parse(smf(0, 480, {track}));
    ASSERT_TRUE(midi);
    EXPECT_EQ(midi->endTick(), 960);
    EXPECT_EQ(midi->durationMicros(), 500000 + 250000);
}

struct RejectCase {
    const char* label;
    std::string bytes;
};

class StandardMidiFileRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(StandardMidiFileRejects, Refuses) {
    EXPECT_FALSE(StandardMidiFile::parse(GetParam().bytes));
}

const std::string kTrack = TrackBuilder().noteOn(0, 60).noteOff(480, 60).endOfTrack(0).chunk();

// The extra header bytes are really there, as zeros, so the track still starts where the length
// says and only the unusual length is at odds. `length` must be at least 6, or the padding size
// wraps to a huge number.
std::string withHeaderLength(int length) {
    return "MThd" + TrackBuilder::bigEndian(length, 4) + TrackBuilder::bigEndian(0, 2) +
           TrackBuilder::bigEndian(1, 2) + TrackBuilder::bigEndian(480, 2) +
           std::string(static_cast<std::size_t>(length - 6), '\0') + kTrack;
}

std::string withTrackLength(std::uint32_t length) {
    std::string file = smf(0, 480, {kTrack});
    // The length field of the first track sits at offset 18: 14 bytes of file header, then the
    // four of "MTrk".
    file.replace(18, 4, TrackBuilder::bigEndian(length, 4));
    return file;
}

// Some tracks here lack an end-of-track event, which alone is no ground for refusal, as the
// running status test shows. The track cut short keeps 5 of its 13 event bytes and so stops inside
// the second delta time. A division with its top bit set, as in 0xE728, means SMPTE timing. Delta
// times may take four bytes at most, hence the five-byte one. The string with that delta is given
// its size because it ends in a NUL, which a plain literal would lose.
INSTANTIATE_TEST_SUITE_P(
    Malformed, StandardMidiFileRejects,
    testing::Values(
        RejectCase{"empty", ""}, RejectCase{"text", "MTrk is not a header, just text\n"},
        RejectCase{"header only", smfHeader(0, 1, 480)},
        RejectCase{"cut in the header", smfHeader(0, 1, 480).substr(0, 11)},
        RejectCase{"cut in a track", smf(0, 480, {kTrack}).substr(0, 14 + 8 + 5)},
        RejectCase{"chunk longer than the file", withTrackLength(0x7FFFFFFF)},
        RejectCase{"fewer tracks than announced", smfHeader(1, 2, 480) + kTrack},
        RejectCase{"format 2", smf(2, 480, {kTrack})},
        RejectCase{"format 0 with two tracks", smf(0, 480, {kTrack, kTrack})},
        RejectCase{"no tracks", smfHeader(1, 0, 480)},
        RejectCase{"SMPTE timing", smf(0, 0xE728, {kTrack})},
        RejectCase{"zero division", smf(0, 0, {kTrack})},
        RejectCase{"header length 8", withHeaderLength(8)},
        RejectCase{"data byte with no status",
                   smf(0, 480, {TrackBuilder().event(0, {60, 100}).chunk()})},
        RejectCase{"system real-time byte",
                   smf(0, 480, {TrackBuilder().event(0, {0xF8}).endOfTrack(0).chunk()})},
        RejectCase{"note cut short", smf(0, 480, {TrackBuilder().event(0, {0x90, 60}).chunk()})},
        RejectCase{"delta of five bytes",
                   smf(0, 480,
                       {TrackBuilder()
                            .event(0, {0x90, 60, 1})
                            .raw(std::string("\x81\x81\x81\x81\x01\x80\x3c\x00", 8))
                            .endOfTrack(0)
                            .chunk()})},
        RejectCase{"tempo of two bytes",
                   smf(0, 480, {TrackBuilder().event(0, {0xFF, 0x51, 2, 1, 2}).chunk()})},
        RejectCase{"tempo zero", smf(0, 480, {TrackBuilder().tempo(0, 0).endOfTrack(0).chunk()})},
        RejectCase{"binary chunk name", smfHeader(0, 1, 480) + std::string("\x01\x02\x03\x04", 4) +
                                            TrackBuilder::bigEndian(0, 4) + kTrack}),
    velmo::test::kByLabel);

}  // namespace
}  // namespace velmo::mididevice

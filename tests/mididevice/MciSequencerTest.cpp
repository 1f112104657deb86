/*
 * Drives the sequencer with command strings and checks the error, the reply and the calls that
 * reach the song's playback. The sequencer gets its playback from a callback given at
 * construction; here that callback hands over a recorder which appends each call to a log owned by
 * the test. The table test clears the log before each command, so every step is judged by its own
 * calls, while the sequencer's state carries over from step to step. A separate test covers the
 * size of the reply buffer.
 */
#include "mididevice/MciSequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mididevice/MciError.h"

namespace velmo::mididevice {
namespace {

// A song's playback that writes down what it is asked, and reads as played
// out whenever the test says so.
class RecordingPlayback final : public SongPlayback {
  public:
    // Keeps references, so the test can change the flag between commands and read the log at any
    // time; both have to outlive the recorder.
    RecordingPlayback(std::string& log, const bool& atEnd) : log_(log), atEnd_(atEnd) {}
    // Closing has no call of its own: the log shows it through the destruction of the playback.
    ~RecordingPlayback() override { log_ += "closed "; }
    // A copy would write a second "closed " when it is destroyed.
    RecordingPlayback(const RecordingPlayback&) = delete;
    RecordingPlayback& operator=(const RecordingPlayback&) = delete;
    void start() override { log_ += "start "; }
    void halt() override { log_ += "halt "; }
    void rewind() override { log_ += "rewind "; }
    bool finished() override { return atEnd_; }

  private:
    std::string& log_;
    const bool& atEnd_;
};

// One command, the song at its end or not before it, and what follows: the
// error, the reply and the playback's calls.
struct Step {
    std::string command;
    // Set before the command is sent, so the sequencer sees the song as played out while handling
    // that very command.
    bool atEnd = false;
    unsigned error = mcierror::kNone;
    // Compared only when the command succeeds.
    std::string reply;
    // Each call is a word with a blank after it, in order; an empty string means the playback must
    // not be called at all.
    std::string calls;
};

struct SequenceCase {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class MciSequencerTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(MciSequencerTest, KeepsTheSongsModeAndAsksItsPlaybackOnlyWhatTheCommandMeans) {
    // Declared before the sequencer, and so destroyed after it: a playback still open at the end
    // of the test writes to the log while it goes.
    std::string log;
    bool atEnd = false;
    int statuses = 0;
    MciSequencer sequencer(
        [&](const MciCommand& command, std::unique_ptr<SongPlayback>& playback) {
            // This one path plays the part of a file that cannot be opened; no playback is handed
            // over for it.
            if (command.path == "missing.mid") {
                return mcierror::kFileNotFound;
            }
            playback = std::make_unique<RecordingPlayback>(log, atEnd);
            return mcierror::kNone;
        },
        [&] { ++statuses; });
    int statusQueries = 0;
    for (const Step& step : GetParam().steps) {
        log.clear();
        atEnd = step.atEnd;
        // Starts out as "x", so a successful command without a reply has to write an empty string
        // to pass.
        std::array<char, 16> reply{'x', '\0'};
        EXPECT_EQ(sequencer.sendString(step.command, reply.data(), reply.size()), step.error)
            << step.command;
        if (step.error == mcierror::kNone) {
            EXPECT_EQ(std::string(reply.data()), step.reply) << step.command;
        }
        EXPECT_EQ(log, step.calls) << step.command;
        // The sequencer's second callback has to run once for each status command that succeeds; a
        // status refused for its alias does not count.
        if (step.command.starts_with("status") && step.error == mcierror::kNone) {
            ++statusQueries;
        }
    }
    EXPECT_EQ(statuses, statusQueries);
}

const char* const kOpen = "open \"tune.mid\" alias bgm";

// Starting twice calls the playback once. After a stop, resume does nothing, and pause halts again
// but leaves the mode "stopped". A song that has played out reads as stopped and ignores play
// until it is rewound by seek. Only one song can be open: the same alias again gives
// kDuplicateAlias, another alias kDeviceOpen, and neither closes the open song. After a close the
// alias is unknown until the next open.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MciSequencerTest,
    testing::Values(SequenceCase{"PlayPauseResumeStop",
                                 {{kOpen, false, mcierror::kNone, "", ""},
                                  {"status bgm mode", false, mcierror::kNone, "stopped", ""},
                                  {"play bgm", false, mcierror::kNone, "", "start "},
                                  {"play bgm", false, mcierror::kNone, "", ""},
                                  {"status bgm mode", false, mcierror::kNone, "playing", ""},
                                  {"pause bgm", false, mcierror::kNone, "", "halt "},
                                  {"status bgm mode", false, mcierror::kNone, "paused", ""},
                                  {"resume bgm", false, mcierror::kNone, "", "start "},
                                  {"stop bgm", false, mcierror::kNone, "", "halt "},
                                  {"resume bgm", false, mcierror::kNone, "", ""},
                                  {"pause bgm", false, mcierror::kNone, "", "halt "},
                                  {"status bgm mode", false, mcierror::kNone, "stopped", ""}}},
                    SequenceCase{"APlayedOutSongWaitsForSeek",
                                 {{kOpen, false, mcierror::kNone, "", ""},
                                  {"play bgm", false, mcierror::kNone, "", "start "},
                                  {"status bgm mode", true, mcierror::kNone, "stopped", ""},
                                  {"play bgm", true, mcierror::kNone, "", ""},
                                  {"seek bgm to start", true, mcierror::kNone, "", "rewind "},
                                  {"play bgm", false, mcierror::kNone, "", "start "},
                                  {"status bgm mode", false, mcierror::kNone, "playing", ""}}},
                    SequenceCase{
                        "OneSongAtATimeUnderItsAlias",
                        {{"open \"missing.mid\" alias bgm", false, mcierror::kFileNotFound, "", ""},
                         {"play bgm", false, mcierror::kInvalidDeviceName, "", ""},
                         {kOpen, false, mcierror::kNone, "", ""},
                         {kOpen, false, mcierror::kDuplicateAlias, "", ""},
                         {"open \"other.mid\" alias two", false, mcierror::kDeviceOpen, "", ""},
                         {"play two", false, mcierror::kInvalidDeviceName, "", ""},
                         {"close bgm", false, mcierror::kNone, "", "closed "},
                         {"status bgm mode", false, mcierror::kInvalidDeviceName, "", ""},
                         {kOpen, false, mcierror::kNone, "", ""},
                         {"status bgm mode", false, mcierror::kNone, "stopped", ""}}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST(MciSequencerReply, IsWrittenOnlyWhenItFitsWithItsNul) {
    bool atEnd = false;
    std::string log;
    MciSequencer sequencer([&](const MciCommand&, std::unique_ptr<SongPlayback>& playback) {
        playback = std::make_unique<RecordingPlayback>(log, atEnd);
        return mcierror::kNone;
    });
    ASSERT_EQ(sequencer.sendString(kOpen, nullptr, 0), mcierror::kNone);
    std::array<char, 8> reply{'k', 'e', 'p', 't', '\0'};
    // "stopped" takes 7 characters and its NUL, 8 in all: a size of 7 is refused and the old text
    // stays whole, with no part of the reply written.
    EXPECT_EQ(sequencer.sendString("status bgm mode", reply.data(), 7), mcierror::kParamOverflow);
    EXPECT_EQ(std::string(reply.data()), "kept");
    EXPECT_EQ(sequencer.sendString("status bgm mode", reply.data(), 8), mcierror::kNone);
    EXPECT_EQ(std::string(reply.data()), "stopped");
    // Without a buffer the reply is dropped and the command still succeeds; a size of 0 is no
    // overflow here.
    EXPECT_EQ(sequencer.sendString("status bgm mode", nullptr, 0), mcierror::kNone);
}

}  // namespace
}  // namespace velmo::mididevice

#include "mididevice/fluidsynth/FluidMidiDevice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SmfBuilder.h"
#include "TempFolder.h"
#include "mididevice/MciError.h"
#include "support/NamedCases.h"
#include "support/StderrCapture.h"

namespace velmo::mididevice::fluidsynth {
namespace {

using velmo::test::PrintTo;

using test::smf;
using test::TrackBuilder;

constexpr double kRate = FluidMidiDevice::kSampleRate;
constexpr std::size_t kBlockFrames = 441;  // 10 ms
constexpr double kBlockSeconds = kBlockFrames / kRate;
constexpr float kAudible = 0.01F;    // the test song plays well above this
constexpr float kSilent = 0.001F;    // a hanging note plays well above this
constexpr double kReverbTail = 1.0;  // seconds for the reverb to die below kSilent

// One second of organ: two quarter notes at 120 bpm, then a change to
// 240 bpm and three notes in 960 ticks. Played with the later tempo from the
// start it would last 0.75 s. With `tempoAtStart` false the opening 120 bpm
// is the format's default, not an event. An organ note does not die away:
// one left hanging sounds until it is switched off.
std::string testSong(bool tempoAtStart) {
    TrackBuilder track;
    if (tempoAtStart) {
        track.tempo(0, 500000);
    }
    track.program(0, 0, 16)
        .noteOn(0, 60)
        .noteOff(240, 60)
        .noteOn(0, 64)
        .noteOff(240, 64)
        .tempo(0, 250000)
        .noteOn(0, 67)
        .noteOff(240, 67)
        .noteOn(0, 72)
        .noteOff(240, 72)
        .noteOn(0, 76)
        .noteOff(480, 76)
        .endOfTrack(0);
    return smf(0, 480, {track.chunk()});
}
constexpr double kSongSeconds = 1.0;

std::string openCommand(const std::filesystem::path& path, const std::string& alias = "Midi") {
    return "Open \"" + path.string() + "\" alias " + alias;
}

// Every test checks that nothing reached stderr, from the device's creation
// to its destruction, whatever FluidSynth, ALSA or a sound server tried.
class DeviceTest : public testing::Test {
  protected:
    void TearDown() override {
        device_.reset();
        EXPECT_EQ(stderr_.release(), "");
    }

    FluidMidiDevice& makeDevice(FluidMidiOptions options) {
        if (options.engineModule.empty()) {
            options.engineModule = VELMO_ENGINE_MODULE;  // the build tree's
        }
        device_ = std::make_unique<FluidMidiDevice>(std::move(options));
        return *device_;
    }

    // Renders by hand, nothing goes to a sound output.
    FluidMidiDevice& makeRenderedDevice() {
        FluidMidiOptions options;
        options.startAudioDriver = false;
        return makeDevice(std::move(options));
    }

    FluidMidiDevice& device() { return *device_; }
    unsigned send(const std::string& command) { return device_->sendString(command, nullptr, 0); }

    // The reply to "status <alias> mode", or nullopt on an error, after
    // checking that an error left the NUL-filled buffer alone.
    std::optional<std::string> mode(const std::string& alias = "Midi") {
        std::array<char, 16> reply{};
        if (device_->sendString("status " + alias + " mode", reply.data(), reply.size()) != 0) {
            EXPECT_TRUE(std::all_of(reply.begin(), reply.end(), [](char c) { return c == '\0'; }));
            return std::nullopt;
        }
        return std::string(reply.data());
    }

    bool heard() const { return device_->sound() == FluidMidiDevice::Sound::Synthesized; }

    struct Run {
        double seconds = 0;  // rendered while the song played
        float peak = 0;
    };

    // Renders 10 ms blocks while the song reads "playing", at most `limit`.
    Run renderWhilePlaying(double limit) {
        Run run;
        std::vector<float> block(kBlockFrames * 2);
        while (run.seconds < limit && mode() == "playing") {
            EXPECT_TRUE(device_->render(block.data(), kBlockFrames));
            run.seconds += kBlockSeconds;
            for (float sample : block) {
                run.peak = std::max(run.peak, std::fabs(sample));
            }
        }
        return run;
    }

    // Renders 10 ms blocks while the song reads "playing": the sound heard.
    std::vector<float> playOut() {
        std::vector<float> sound;
        std::vector<float> block(kBlockFrames * 2);
        while (mode() == "playing") {
            EXPECT_TRUE(device_->render(block.data(), kBlockFrames));
            sound.insert(sound.end(), block.begin(), block.end());
        }
        return sound;
    }

    // The sound of `song` opened and played out on a new rendering device,
    // which stays open.
    std::vector<float> playedOnANewDevice(const std::filesystem::path& song) {
        makeRenderedDevice();
        EXPECT_EQ(send(openCommand(song)), 0u);
        EXPECT_EQ(send("Play Midi"), 0u);
        return playOut();
    }

    // Renders `seconds` of sound and returns its peak.
    float renderFor(double seconds) {
        float peak = 0;
        std::vector<float> block(kBlockFrames * 2);
        for (double done = 0; done < seconds; done += kBlockSeconds) {
            EXPECT_TRUE(device_->render(block.data(), kBlockFrames));
            for (float sample : block) {
                peak = std::max(peak, std::fabs(sample));
            }
        }
        return peak;
    }

    void expectEndedOnTime(const Run& run, double songSeconds) {
        EXPECT_GE(run.seconds, songSeconds - 0.011);  // not before the last event (to a block)
        EXPECT_LE(run.seconds, songSeconds + 0.3);    // and soon after it
    }

    test::StderrCapture stderr_;
    test::TempFolder folder_;
    std::unique_ptr<FluidMidiDevice> device_;
};

constexpr const char* kNoSoundfont =
    "no General MIDI soundfont installed (fluid-soundfont-gm or timgm6mb-soundfont)";

// How the song is heard: synthesized once into memory, or (longer than the
// longest rendered) as it plays.
struct LoopCase {
    const char* label;
    bool tempoAtStart;
    std::chrono::seconds longestRendered;
};

class DeviceLoopTest : public DeviceTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(DeviceLoopTest, StopsRightAfterTheLastEventAndReplaysAtTheOriginalTempoAfterSeek) {
    const auto song = folder_.write("theme.mid", testSong(GetParam().tempoAtStart));
    FluidMidiOptions options;
    options.startAudioDriver = false;
    options.longestRendered = GetParam().longestRendered;
    makeDevice(std::move(options));
    EXPECT_EQ(device().sound(), FluidMidiDevice::Sound::NotStarted);

    ASSERT_EQ(send(openCommand(song)), 0u);
    EXPECT_EQ(mode(), "stopped");
    ASSERT_EQ(send("Play Midi"), 0u);
    const Run first = renderWhilePlaying(3.0);
    expectEndedOnTime(first, kSongSeconds);
    EXPECT_EQ(mode(), "stopped");
    renderFor(0.5);
    EXPECT_EQ(mode(), "stopped");

    ASSERT_EQ(send("Seek Midi to Start"), 0u);
    EXPECT_EQ(mode(), "stopped");
    ASSERT_EQ(send("Play Midi"), 0u);
    EXPECT_EQ(mode(), "playing");
    const Run second = renderWhilePlaying(3.0);
    expectEndedOnTime(second, kSongSeconds);
    EXPECT_NEAR(second.seconds, first.seconds, 0.021);

    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }
    EXPECT_GT(first.peak, kAudible);
    EXPECT_GT(second.peak, kAudible);
}

INSTANTIATE_TEST_SUITE_P(
    OpeningTempo, DeviceLoopTest,
    testing::Values(LoopCase{"SetInTheFile", true, std::chrono::seconds(120)},
                    LoopCase{"Default", false, std::chrono::seconds(120)},
                    LoopCase{"SetInTheFileSynthesizedAsItPlays", true, std::chrono::seconds(0)},
                    LoopCase{"DefaultSynthesizedAsItPlays", false, std::chrono::seconds(0)}),
    velmo::test::kByLabel);

// A song synthesized once: each loop, and the part after a pause, is the
// very sound of the first play, frame for frame.
TEST_F(DeviceTest, ARenderedSongSoundsTheSameOnEveryLoopAndAfterAPause) {
    const auto song = folder_.write("theme.mid", testSong(true));
    const std::vector<float> first = playedOnANewDevice(song);
    ASSERT_FALSE(first.empty());

    ASSERT_EQ(send("Seek Midi to Start"), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    EXPECT_EQ(playOut(), first);

    // Paused a third of the way in, resumed after a while of silence.
    ASSERT_EQ(send("Seek Midi to Start"), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    std::vector<float> resumed;
    std::vector<float> block(kBlockFrames * 2);
    for (int i = 0; i < 33; ++i) {
        ASSERT_TRUE(device().render(block.data(), kBlockFrames));
        resumed.insert(resumed.end(), block.begin(), block.end());
    }
    ASSERT_EQ(send("Pause Midi"), 0u);
    EXPECT_LT(renderFor(0.5), kSilent);
    ASSERT_EQ(send("Resume Midi"), 0u);
    const std::vector<float> rest = playOut();
    resumed.insert(resumed.end(), rest.begin(), rest.end());
    EXPECT_EQ(resumed, first);

    // Closed and opened again, the song is heard from memory as before.
    ASSERT_EQ(send("Close Midi"), 0u);
    ASSERT_EQ(send(openCommand(song)), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    EXPECT_EQ(playOut(), first);
    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }
    EXPECT_GT(*std::max_element(first.begin(), first.end()), kAudible);
}

// Two seconds of one organ note at 60 bpm.
std::string twoSecondSong() {
    TrackBuilder track;
    track.tempo(0, 1000000).program(0, 0, 16).noteOn(0, 60).noteOff(960, 60).endOfTrack(0);
    return smf(0, 480, {track.chunk()});
}

// The song got ready before the first open (as the game does once its title
// shows): the synthesizer is set up ahead, and the song opened later sounds
// exactly as on a device that was not prepared, on every loop. A file
// prepared in vain changes nothing for the song opened: an unreadable one
// sets nothing up, and after a different song the one opened plays as long
// (its start may carry the other's reverb, as on any synthesizer).
TEST_F(DeviceTest, APreparedSongSoundsAsOneOpenedStraightAway) {
    const auto song = folder_.write("theme.mid", testSong(true));
    const std::vector<float> unprepared = playedOnANewDevice(song);
    ASSERT_FALSE(unprepared.empty());

    struct Prepared {
        const char* label;
        std::filesystem::path path;
        // Before the first open; none: opened while the set-up may still run.
        std::optional<FluidMidiDevice::Sound> ready;
        bool exact;  // frame for frame the unprepared sound
    };
    for (const Prepared& prepared :
         {Prepared{"the same file", song, FluidMidiDevice::Sound::Synthesized, true},
          Prepared{"the same file, opened at once", song, std::nullopt, true},
          Prepared{"another song", folder_.write("other.mid", twoSecondSong()),
                   FluidMidiDevice::Sound::Synthesized, false},
          Prepared{"not a MIDI file", folder_.write("text.mid", "not music\n"),
                   FluidMidiDevice::Sound::NotStarted, true}}) {
        SCOPED_TRACE(prepared.label);
        makeRenderedDevice();
        device().prepare(prepared.path.string());
        device().prepare(song.string());  // only the first is taken
        if (prepared.ready) {
            const FluidMidiDevice::Sound ready = device().sound();
            if (ready == FluidMidiDevice::Sound::Silent) {
                GTEST_SKIP() << kNoSoundfont;
            }
            EXPECT_EQ(ready, *prepared.ready);
            EXPECT_EQ(mode(), std::nullopt);  // nothing is open
        }
        ASSERT_EQ(send(openCommand(song)), 0u);
        EXPECT_EQ(mode(), "stopped");
        for (int loop = 0; loop < 2; ++loop) {
            ASSERT_EQ(send("Seek Midi to Start"), 0u);
            ASSERT_EQ(send("Play Midi"), 0u);
            const std::vector<float> heardNow = playOut();
            if (prepared.exact) {
                EXPECT_EQ(heardNow, unprepared) << "loop " << loop;
            } else {
                EXPECT_EQ(heardNow.size(), unprepared.size()) << "loop " << loop;
            }
        }
    }
}

// A machine too busy to render in time: the song still ends, and so loops,
// when its time has passed on the clock; rendered in time, it ends at its
// last event as before.
TEST_F(DeviceTest, ASongRenderedLateStillEndsOnTheClock) {
    auto now = std::chrono::steady_clock::time_point{};
    FluidMidiOptions options;
    options.startAudioDriver = false;
    options.clock = [&now] { return now; };
    const auto song = folder_.write("theme.mid", testSong(true));
    makeDevice(std::move(options));
    using std::chrono::milliseconds;

    ASSERT_EQ(send(openCommand(song)), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    renderFor(0.3);
    now += milliseconds(500);
    ASSERT_EQ(send("Stop Midi"), 0u);  // the clock stands while stopped
    now += milliseconds(5000);
    ASSERT_EQ(send("Play Midi"), 0u);
    now += milliseconds(490);
    EXPECT_EQ(mode(), "playing");
    now += milliseconds(20);
    EXPECT_EQ(mode(), "stopped");  // 0.3 s rendered of a 1 s song

    ASSERT_EQ(send("Seek Midi to Start"), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    expectEndedOnTime(renderWhilePlaying(3.0), kSongSeconds);
}

// Once a song is in memory the synthesizer and its soundfont are let go; a
// different song opened after it, rendered too or too long for that, is
// heard all the same, and so is the first one when it comes back.
TEST_F(DeviceTest, AnotherSongAfterARenderedOneIsHeard) {
    struct Next {
        const char* label;
        std::string song;
        double seconds;
    };
    const auto first = folder_.write("theme.mid", testSong(true));
    for (const Next& next : {Next{"rendered too", testSong(false), kSongSeconds},
                             Next{"synthesized as it plays", twoSecondSong(), 2.0}}) {
        SCOPED_TRACE(next.label);
        FluidMidiOptions options;
        options.startAudioDriver = false;
        options.longestRendered = std::chrono::seconds(1);  // the two-second song plays live
        makeDevice(std::move(options));
        ASSERT_EQ(send(openCommand(first)), 0u);
        ASSERT_EQ(send("Play Midi"), 0u);
        const Run firstRun = renderWhilePlaying(3.0);
        expectEndedOnTime(firstRun, kSongSeconds);
        renderFor(kReverbTail);
        ASSERT_EQ(send("Close Midi"), 0u);

        ASSERT_EQ(send(openCommand(folder_.write("other.mid", next.song))), 0u);
        ASSERT_EQ(send("Play Midi"), 0u);
        const Run otherRun = renderWhilePlaying(4.0);
        expectEndedOnTime(otherRun, next.seconds);
        ASSERT_EQ(send("Close Midi"), 0u);

        ASSERT_EQ(send(openCommand(first)), 0u);
        ASSERT_EQ(send("Play Midi"), 0u);
        const Run again = renderWhilePlaying(3.0);
        expectEndedOnTime(again, kSongSeconds);
        if (heard()) {
            EXPECT_GT(firstRun.peak, kAudible);
            EXPECT_GT(otherRun.peak, kAudible);
            EXPECT_GT(again.peak, kAudible);
        }
        device_.reset();
    }
}

TEST_F(DeviceTest, StopSilencesAndPlayGoesOnFromThere) {
    const auto song = folder_.write("theme.mid", testSong(true));
    makeRenderedDevice();
    ASSERT_EQ(send(openCommand(song)), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    const float before = renderFor(0.3);

    ASSERT_EQ(send("Stop Midi"), 0u);
    EXPECT_EQ(mode(), "stopped");
    renderFor(kReverbTail);
    const float stopped = renderFor(0.5);
    EXPECT_EQ(mode(), "stopped");

    ASSERT_EQ(send("Play Midi"), 0u);
    EXPECT_EQ(mode(), "playing");
    const Run rest = renderWhilePlaying(3.0);
    expectEndedOnTime(rest, kSongSeconds - 0.3);

    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }
    EXPECT_GT(before, kAudible);
    EXPECT_LT(stopped, kSilent);
    EXPECT_GT(rest.peak, kAudible);
}

TEST_F(DeviceTest, PauseHoldsThePlaceAndAPlayedOutSongWaitsForSeek) {
    const auto song = folder_.write("theme.mid", testSong(true));
    makeRenderedDevice();
    ASSERT_EQ(send(openCommand(song)), 0u);
    EXPECT_EQ(send("Pause Midi"), 0u);
    EXPECT_EQ(mode(), "stopped");  // nothing to pause
    ASSERT_EQ(send("Play Midi"), 0u);
    renderFor(0.5);
    EXPECT_EQ(send("Pause Midi"), 0u);
    EXPECT_EQ(mode(), "paused");
    renderFor(2.0);
    EXPECT_EQ(mode(), "paused");
    EXPECT_EQ(send("Resume Midi"), 0u);
    EXPECT_EQ(mode(), "playing");
    expectEndedOnTime(renderWhilePlaying(3.0), kSongSeconds - 0.5);

    // At the end, play has nothing left to play.
    EXPECT_EQ(send("Play Midi"), 0u);
    EXPECT_EQ(mode(), "stopped");
    EXPECT_EQ(send("Resume Midi"), 0u);
    EXPECT_EQ(mode(), "stopped");
}

TEST_F(DeviceTest, CloseEndsTheDeviceAndAReopenStartsAfresh) {
    const auto song = folder_.write("theme.mid", testSong(true));
    makeRenderedDevice();
    ASSERT_EQ(send(openCommand(song)), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    renderFor(0.6);
    ASSERT_EQ(send("Close Midi"), 0u);

    EXPECT_EQ(mode(), std::nullopt);
    for (const char* command : {"Play Midi", "Stop Midi", "Seek Midi to Start", "Close Midi"}) {
        EXPECT_EQ(send(command), mcierror::kInvalidDeviceName) << command;
    }
    renderFor(kReverbTail);
    const float afterClose = renderFor(0.5);

    ASSERT_EQ(send(openCommand(song)), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    expectEndedOnTime(renderWhilePlaying(3.0), kSongSeconds);
    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }
    EXPECT_LT(afterClose, kSilent);  // no note is left hanging by the closed song
}

TEST_F(DeviceTest, OpenWhileOpenFailsAndTheMusicPlaysOn) {
    const auto song = folder_.write("theme.mid", testSong(true));
    const auto other = folder_.write("other.mid", testSong(false));
    makeRenderedDevice();
    ASSERT_EQ(send(openCommand(song)), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    renderFor(0.4);

    EXPECT_EQ(send(openCommand(song)), mcierror::kDuplicateAlias);
    EXPECT_EQ(send(openCommand(other, "MIDI")), mcierror::kDuplicateAlias);
    EXPECT_EQ(send(openCommand(other, "Second")), mcierror::kDeviceOpen);
    EXPECT_EQ(send("Play Midi"), 0u);
    EXPECT_EQ(mode(), "playing");
    EXPECT_EQ(mode("Second"), std::nullopt);

    const Run rest = renderWhilePlaying(3.0);
    expectEndedOnTime(rest, kSongSeconds - 0.4);  // not restarted
    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }
    EXPECT_GT(rest.peak, kAudible);
}

TEST_F(DeviceTest, StatusReplyIsWrittenOnlyWhenItFits) {
    const auto song = folder_.write("theme.mid", testSong(true));
    makeRenderedDevice();
    ASSERT_EQ(send(openCommand(song)), 0u);

    std::array<char, 8> reply{};
    EXPECT_EQ(device().sendString("status Midi mode", reply.data(), 7), mcierror::kParamOverflow);
    EXPECT_EQ(std::string(reply.data()), "");
    EXPECT_EQ(device().sendString("status Midi mode", reply.data(), 8), 0u);
    EXPECT_EQ(std::string(reply.data()), "stopped");
    EXPECT_EQ(device().sendString("Status MIDI Mode", nullptr, 0), 0u);

    EXPECT_EQ(send("status Midi length"), mcierror::kUnsupportedFunction);
    EXPECT_EQ(send("Play Other"), mcierror::kInvalidDeviceName);
    EXPECT_EQ(send("Fly Midi"), mcierror::kUnrecognizedCommand);
}

TEST_F(DeviceTest, NamesWithBlanksQuotesAndAliasWordsOpenTheFileTheyName) {
    makeRenderedDevice();
    std::filesystem::create_directory(folder_.path() / "folder with  blanks");
    for (const char* name : {"say \"hi\" again.mid", "a\" alias Other.mid", "曲 ほか.mid"}) {
        const auto song = folder_.write(std::string("folder with  blanks/") + name, testSong(true));
        ASSERT_EQ(send(openCommand(song)), 0u) << name;
        EXPECT_EQ(mode(), "stopped") << name;
        EXPECT_EQ(mode("Other"), std::nullopt) << name;
        ASSERT_EQ(send("Play Midi"), 0u) << name;
        expectEndedOnTime(renderWhilePlaying(3.0), kSongSeconds);
        EXPECT_EQ(send("Close Midi"), 0u) << name;
    }
}

struct BadFile {
    const char* label;
    // Makes the file in the folder and returns its path.
    std::function<std::filesystem::path(const test::TempFolder&)> make;
};

class DeviceBadFileTest : public DeviceTest, public testing::WithParamInterface<BadFile> {};

TEST_P(DeviceBadFileTest, OpenFailsAndEveryLaterCommandFailsQuietly) {
    const auto path = GetParam().make(folder_);
    makeRenderedDevice();

    EXPECT_NE(send(openCommand(path)), 0u);
    EXPECT_EQ(mode(), std::nullopt);
    for (const char* command : {"Play Midi", "Seek Midi to Start", "Stop Midi", "Close Midi"}) {
        EXPECT_EQ(send(command), mcierror::kInvalidDeviceName) << command;
    }
    EXPECT_EQ(device().sound(), FluidMidiDevice::Sound::NotStarted);  // nothing loaded for it
}

const std::string kSong = testSong(true);

INSTANTIATE_TEST_SUITE_P(
    Files, DeviceBadFileTest,
    testing::Values(
        BadFile{"Missing", [](const test::TempFolder& f) { return f.path() / "none.mid"; }},
        BadFile{"Empty", [](const test::TempFolder& f) { return f.write("x.mid", ""); }},
        BadFile{"Truncated",
                [](const test::TempFolder& f) {
                    return f.write("x.mid", kSong.substr(0, kSong.size() - 5));
                }},
        BadFile{"HeaderOnly",
                [](const test::TempFolder& f) { return f.write("x.mid", kSong.substr(0, 14)); }},
        BadFile{"Text",
                [](const test::TempFolder& f) {
                    return f.write("x.mid", "This is not music.\nMThd\n");
                }},
        BadFile{"Directory",
                [](const test::TempFolder& f) {
                    std::filesystem::create_directory(f.path() / "x.mid");
                    return f.path() / "x.mid";
                }},
        BadFile{"Fifo",
                [](const test::TempFolder& f) {
                    auto path = f.path() / "x.mid";
                    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                    return path;
                }},
        BadFile{"Device",
                [](const test::TempFolder&) { return std::filesystem::path("/dev/zero"); }},
        BadFile{"Huge",
                [](const test::TempFolder& f) {
                    auto path = f.write("x.mid", kSong);
                    std::filesystem::resize_file(path, std::uintmax_t{17} << 20);
                    return path;
                }},
        BadFile{"LinkToFifo",
                [](const test::TempFolder& f) {
                    const auto fifo = f.path() / "pipe";
                    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                    std::filesystem::create_symlink(fifo, f.path() / "x.mid");
                    return f.path() / "x.mid";
                }}),
    velmo::test::kByLabel);

// No sound output, or no engine module to make sound with: the same silent
// device that keeps the song's time.
TEST_F(DeviceTest, WithoutSoundOutputTheSongKeepsItsTimeByTheClock) {
    for (const bool noModule : {false, true}) {
        SCOPED_TRACE(noModule ? "no engine module" : "no sound output");
        auto now = std::chrono::steady_clock::time_point{};
        FluidMidiOptions options;
        options.audioDrivers = {"no-such-driver"};
        if (noModule) {
            options.audioDrivers = {"pulseaudio", "alsa"};
            options.engineModule = (folder_.path() / "libvelmo_fluidsynth_engine.so").string();
        }
        options.clock = [&now] { return now; };
        const auto song = folder_.write("theme.mid", testSong(true));
        makeDevice(std::move(options));
        using std::chrono::milliseconds;

        ASSERT_EQ(send(openCommand(song)), 0u);
        EXPECT_EQ(device().sound(), FluidMidiDevice::Sound::Silent);
        ASSERT_EQ(send("Play Midi"), 0u);
        now += milliseconds(990);
        EXPECT_EQ(mode(), "playing");
        now += milliseconds(20);
        EXPECT_EQ(mode(), "stopped");

        ASSERT_EQ(send("Seek Midi to Start"), 0u);
        ASSERT_EQ(send("Play Midi"), 0u);
        now += milliseconds(400);
        ASSERT_EQ(send("Stop Midi"), 0u);
        now += milliseconds(5000);
        EXPECT_EQ(mode(), "stopped");
        ASSERT_EQ(send("Play Midi"), 0u);
        now += milliseconds(590);
        EXPECT_EQ(mode(), "playing");
        now += milliseconds(20);
        EXPECT_EQ(mode(), "stopped");

        std::vector<float> block(kBlockFrames * 2);
        EXPECT_FALSE(device().render(block.data(), kBlockFrames));
        EXPECT_EQ(send("Close Midi"), 0u);
        EXPECT_EQ(mode(), std::nullopt);
    }
}

TEST_F(DeviceTest, CommandsWhileTheDriverRendersOnItsOwnThread) {
    // ALSA's null output takes blocks as fast as they come: the driver's
    // thread renders without pause while commands come from this one.
    const auto config = folder_.write("null.conf", "pcm.!default { type null }\n");
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    FluidMidiOptions options;
    options.audioDrivers = {"alsa"};
    const auto song = folder_.write("theme.mid", testSong(false));
    makeDevice(std::move(options));
    ASSERT_EQ(send(openCommand(song)), 0u);
    ::unsetenv("ALSA_CONFIG_PATH");
    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }

    for (int round = 0; round < 200; ++round) {
        for (const char* command : {"Play Midi", "Pause Midi", "Resume Midi", "Stop Midi",
                                    "Seek Midi to Start", "Play Midi"}) {
            ASSERT_EQ(send(command), 0u) << command;
        }
        ASSERT_TRUE(mode() == "playing" || mode() == "stopped");
        if (round % 50 == 0) {
            ASSERT_EQ(send("Close Midi"), 0u);  // the player goes while its song plays
            ASSERT_EQ(send(openCommand(song)), 0u);
        }
    }
    ASSERT_EQ(send("Seek Midi to Start"), 0u);
    ASSERT_EQ(send("Play Midi"), 0u);
    // The driver plays the song out far faster than real time.
    for (int wait = 0; wait < 10000 && mode() == "playing"; ++wait) {
        ::usleep(1000);
    }
    EXPECT_EQ(mode(), "stopped");
}

// The game asks whether the music will be heard, to tell the player once:
// nothing is known before the first open, and afterwards the answer is
// whether a soundfont was found.
TEST_F(DeviceTest, AMissingSoundfontIsKnownAfterTheFirstOpen) {
    const auto song = folder_.write("theme.mid", testSong(true));
    makeRenderedDevice();
    EXPECT_FALSE(device().missingSoundfont());
    ASSERT_EQ(send(openCommand(song)), 0u);
    EXPECT_EQ(device().missingSoundfont(), !heard());
}

TEST_F(DeviceTest, AnUnusableChosenSoundfontGivesWayToTheDefault) {
    const auto song = folder_.write("theme.mid", testSong(true));
    const auto fifo = folder_.path() / "pipe.sf2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& soundfont :
         {folder_.write("text.sf2", "not a soundfont\n"), fifo, folder_.path() / "missing.sf2"}) {
        FluidMidiOptions options;
        options.startAudioDriver = false;
        options.soundfont = soundfont.string();
        makeDevice(std::move(options));
        ASSERT_EQ(send(openCommand(song)), 0u) << soundfont;
        ASSERT_EQ(send("Play Midi"), 0u);
        const Run run = renderWhilePlaying(3.0);
        expectEndedOnTime(run, kSongSeconds);
        if (heard()) {
            EXPECT_GT(run.peak, kAudible) << soundfont;
        }
    }
    if (!heard()) {
        GTEST_SKIP() << kNoSoundfont;
    }
}

TEST_F(DeviceTest, DefaultSoundOutputOpensQuietlyWhereverItRuns) {
    // With or without a sound card or server: no message, same answers.
    // Not played, so that nothing is heard where there is sound.
    const auto song = folder_.write("theme.mid", testSong(true));
    makeDevice(FluidMidiOptions{});
    ASSERT_EQ(send(openCommand(song)), 0u);
    EXPECT_NE(device().sound(), FluidMidiDevice::Sound::NotStarted);
    EXPECT_EQ(mode(), "stopped");
    EXPECT_EQ(send("Stop Midi"), 0u);
    EXPECT_EQ(send("Close Midi"), 0u);
}

}  // namespace
}  // namespace velmo::mididevice::fluidsynth

// Prints what the music device costs: the first open (synthesizer and
// soundfont set up), the resident memory it adds, and how much faster than
// real time it synthesizes a busy song. One line per soundfont installed.

#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mididevice/SoundfontLocator.h"
#include "mididevice/fluidsynth/FluidMidiDevice.h"
#include "support/ResidentMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time as a fraction of milliseconds; the steady clock keeps a change of the system time
// out of the figures.
double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes ints so that computed values such as root + 12 fit the braced list without a narrowing
// error. Each is cut to its low byte, so callers keep them within 0 to 255.
void put(std::string& out, std::initializer_list<int> bytes) {
    for (int byte : bytes) {
        out.push_back(static_cast<char>(byte));
    }
}

// Highest byte first, as MIDI files store numbers: bigEndian(480, 2) gives 01 E0. Bits above the
// requested width are dropped silently.
std::string bigEndian(std::size_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// Sixteen bars at 120 bpm (32 s): piano chords, strings, bass and drums, an
// eighth note apart, so that 10 to 20 voices sound at once.
std::string busySong() {
    std::string events;
    put(events, {0x00, 0xC0, 0, 0x00, 0xC1, 48, 0x00, 0xC2, 33});
    const int roots[] = {48, 53, 55, 48};
    for (int eighth = 0; eighth < 16 * 8; ++eighth) {
        // One root for each bar of eight eighths, with the four-bar pattern played four times:
        // eighth 17 is in bar 2, so its root is 55.
        const int root = roots[(eighth / 8) % 4];
        put(events,
            {0x00, 0x90, root + 12, 90, 0x00, 0x90, root + 16, 90, 0x00, 0x90, root + 19, 90});
        put(events, {0x00, 0x91, root + 24, 70, 0x00, 0x92, root - 12, 100});
        put(events, {0x00, 0x99, eighth % 2 == 0 ? 36 : 42, 100});
        put(events, {0x81, 0x70});  // 240 ticks later (an eighth at 480 per quarter)
        // The first note-off has no delta of its own: the two bytes just written are its delta. An
        // event put between them would shift the parse. The other five follow at delta 0, so all
        // six notes end together.
        put(events, {0x80, root + 12, 0, 0x00, 0x80, root + 16, 0, 0x00, 0x80, root + 19, 0});
        put(events, {0x00, 0x81, root + 24, 0, 0x00, 0x82, root - 12, 0});
        put(events, {0x00, 0x89, eighth % 2 == 0 ? 36 : 42, 0});
    }
    put(events, {0x00, 0xFF, 0x2F, 0x00});
    // Format 0 with one track. No tempo is set, so the MIDI default of 500,000 microseconds a
    // quarter applies. The track length counts the end-of-track event too, so it is taken once
    // events is complete.
    return "MThd" + bigEndian(6, 4) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(480, 2) +
           "MTrk" + bigEndian(events.size(), 4) + events;
}
// Worked out by hand from busySong: 128 eighths of 240 ticks are 30720 ticks, or 64 quarters of
// half a second. Change both together.
constexpr double kSongSeconds = 32.0;

void measure(const std::string& soundfont, const std::string& song) {
    velmo::mididevice::fluidsynth::FluidMidiOptions options;
    options.soundfont = soundfont;
    options.startAudioDriver = false;
    options.engineModule = VELMO_ENGINE_MODULE;
    const double rssBefore = velmo::test::residentMiB();
    velmo::mididevice::fluidsynth::FluidMidiDevice device(options);
    // The path is quoted because the file name contains a space.
    const std::string open = "Open \"" + song + "\" alias Midi";

    const auto openStart = Clock::now();
    const unsigned openError = device.sendString(open, nullptr, 0);
    const double openMs = millisSince(openStart);
    const double rssOpen = velmo::test::residentMiB();
    // A return of 0 is not enough: unless the device also reports Synthesized, the times below
    // would not be those of a synthesizer.
    if (openError != 0 ||
        device.sound() != velmo::mididevice::fluidsynth::FluidMidiDevice::Sound::Synthesized) {
        std::printf("%s: could not be loaded (error %u)\n", soundfont.c_str(), openError);
        return;
    }

    constexpr std::size_t kBlock = 512;
    std::vector<float> buffer(kBlock * 2);
    device.sendString("Play Midi", nullptr, 0);
    char mode[16] = {};
    std::size_t frames = 0;
    const auto renderStart = Clock::now();
    // The mode is asked after each block, so frames is a multiple of 512 and may run slightly past
    // the song's end. The time of the queries counts towards renderMs.
    do {
        device.render(buffer.data(), kBlock);
        frames += kBlock;
        device.sendString("status Midi mode", mode, sizeof mode);
    } while (std::string(mode) == "playing");
    const double renderMs = millisSince(renderStart);
    const double songSeconds =
        static_cast<double>(frames) / velmo::mididevice::fluidsynth::FluidMidiDevice::kSampleRate;
    const double rssPlayed = velmo::test::residentMiB();

    // The synthesizer with no note sounding still runs reverb and chorus.
    const auto idleStart = Clock::now();
    // As many frames as the song took, so songSeconds serves for both speeds.
    for (std::size_t idle = 0; idle < frames; idle += kBlock) {
        device.render(buffer.data(), kBlock);
    }
    const double idleMs = millisSince(idleStart);

    std::printf("%s (%.0f MiB on disk)\n", soundfont.c_str(),
                static_cast<double>(std::filesystem::file_size(soundfont)) / (1024.0 * 1024.0));
    std::printf("  first open (synthesizer + soundfont): %7.1f ms\n", openMs);
    std::printf("  resident memory: +%.1f MiB after open, +%.1f MiB after the song\n",
                rssOpen - rssBefore, rssPlayed - rssBefore);
    std::printf("  render, busy song (%.1f s): %7.1f ms = %.0fx real time\n", songSeconds, renderMs,
                songSeconds * 1000.0 / renderMs);
    std::printf("  render, no notes (%.1f s): %7.1f ms = %.0fx real time\n", songSeconds, idleMs,
                songSeconds * 1000.0 / idleMs);
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "velmo-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        return 1;
    }
    const std::string song = folder + "/busy song.mid";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // device opens it.
    std::ofstream(song, std::ios::binary) << busySong();
    std::printf("busy song: %.0f s of four parts\n", kSongSeconds);

    bool any = false;
    for (const std::string& candidate : velmo::mididevice::defaultSoundfontCandidates()) {
        const std::string found = velmo::mididevice::findSoundfont({candidate});
        if (!found.empty() && std::filesystem::canonical(found) == found) {
            // Each file once, under its own name rather than a link's, and in
            // a process of its own so that its memory is counted from nothing.
            std::fflush(stdout);
            // The flush comes before the fork because the child inherits unwritten output and
            // would print it again.
            const pid_t child = ::fork();
            if (child == 0) {
                measure(found, song);
                // _exit does not flush stdio, so the child's figures would be lost without this.
                std::fflush(stdout);
                ::_exit(0);
            }
            ::waitpid(child, nullptr, 0);
            any = true;
        }
    }
    if (!any) {
        std::printf("no General MIDI soundfont installed\n");
    }

    // The default options on this machine: a sound output if there is one.
    {
        velmo::mididevice::fluidsynth::FluidMidiOptions options;
        options.engineModule = VELMO_ENGINE_MODULE;
        velmo::mididevice::fluidsynth::FluidMidiDevice device(options);
        const auto start = Clock::now();
        device.sendString("Open \"" + song + "\" alias Midi", nullptr, 0);
        const double ms = millisSince(start);
        const bool heard =
            device.sound() == velmo::mididevice::fluidsynth::FluidMidiDevice::Sound::Synthesized;
        std::printf("default options: first open %.1f ms, %s\n", ms,
                    heard ? "sound output running" : "no sound output, silent mode");
    }
    // The device's block has ended by now, so it is destroyed before its song file is removed.
    std::filesystem::remove_all(folder);
    return 0;
}

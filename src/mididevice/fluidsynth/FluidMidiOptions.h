#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velmo::mididevice::fluidsynth {

struct FluidMidiOptions {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The soundfont to play with. When empty, or when it cannot be loaded,
    // the first installed of defaultSoundfontCandidates() is used.
    std::string soundfont;

    // True: sound goes out through the first of `audioDrivers` that starts.
    // With no driver or no soundfont the device stays silent and keeps the
    // song's time by `clock` instead, so it still reports the end of a song.
    // False: no output at all; songs advance only as FluidMidiDevice::render
    // is called, faster than real time (tests and measurements).
    bool startAudioDriver = true;
    std::vector<std::string> audioDrivers = {"pulseaudio", "alsa"};  // PipeWire serves "pulseaudio"

    // Output gain of the synthesizer (its own default, 0.2, is quiet).
    double gain = 0.6;

    // Time source of the silent mode; the steady clock when empty.
    Clock clock;

    // The engine module (EngineModule.h); beside the program when empty.
    std::string engineModule;

    // Songs up to this long are synthesized once into memory and loop from
    // there; longer ones are synthesized as they play (SynthConfig).
    std::chrono::seconds longestRendered{120};

    // Larger files are refused unread.
    std::size_t maxFileBytes = std::size_t{16} << 20;
};

}  // namespace velmo::mididevice::fluidsynth

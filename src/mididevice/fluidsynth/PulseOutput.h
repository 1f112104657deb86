#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct pa_simple;

namespace velmo::mididevice::fluidsynth {

// Sound out to the PulseAudio server (PipeWire serves it too) in large
// blocks: a thread of its own renders one block, writes it and sleeps until
// the server has room for the next. The stream asks the server for whole
// blocks and keeps four ahead, so that the server's output runs about one
// block behind and both sides wake about once a block. (Through
// FluidSynth's own PulseAudio driver the client's threads woke 90 to 150
// times a second for the same song, and the server used half as much again.)
//
// While there is nothing to hear (the title and results screens, and the
// time before the first level) the thread writes nothing and sleeps until
// wake(): the stream runs dry, and the server stops asking for sound.
class PulseOutput {
  public:
    // Fills `frames` interleaved stereo frames (left, right) at `out`, or
    // returns false, leaving `out` alone, when there is nothing to hear.
    using Render = std::function<bool(float* out, std::size_t frames)>;

    // nullptr when no server takes the stream. `blockFrames` is the block
    // rendered at a time; the server holds up to four blocks ahead, so a
    // change of the music is heard that much later.
    static std::unique_ptr<PulseOutput> open(const char* applicationName, double sampleRate,
                                             std::size_t blockFrames, Render render);

    // Something may be heard again: a thread that sleeps renders again.
    void wake();

    // Stops the thread after its block (at most one block's time) and
    // closes the stream.
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

  private:
    PulseOutput(pa_simple* stream, std::size_t blockFrames, Render render);
    void run();

    pa_simple* stream_;
    std::size_t blockFrames_;
    Render render_;
    std::atomic<bool> stopping_{false};
    std::mutex idleMutex_;
    std::condition_variable idle_;
    bool woken_ = false;  // under idleMutex_
    std::thread thread_;
};

}  // namespace velmo::mididevice::fluidsynth

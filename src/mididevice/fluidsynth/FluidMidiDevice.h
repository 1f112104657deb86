#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "mididevice/MciSequencer.h"
#include "mididevice/fluidsynth/FluidMidiOptions.h"
#include "platform/MciInterface.h"

namespace velmo::mididevice {
class SynthEngine;
}  // namespace velmo::mididevice

namespace velmo::mididevice::fluidsynth {

// The MIDI sequencer behind the command-string interface, on FluidSynth.
//
// Commands as MciSequencer takes them; seeking a song back to the start
// also restores its initial tempo.
//
// The synthesizer and the soundfont are set up on the first open, not
// before; FluidSynth itself is loaded then too (EngineModule.h). A song of
// up to `longestRendered` is synthesized once into memory and loops from
// there, and the synthesizer is let go until another song is opened
// (FluidSynthEngine.h). Without a
// sound output, a soundfont or the engine module every command behaves the
// same, silently (see FluidMidiOptions), and nothing is ever printed.
//
// Commands come from one thread; the audio driver renders on its own.
class FluidMidiDevice final : public MciInterface {
  public:
    explicit FluidMidiDevice(FluidMidiOptions options = {});
    ~FluidMidiDevice() override;
    FluidMidiDevice(const FluidMidiDevice&) = delete;
    FluidMidiDevice& operator=(const FluidMidiDevice&) = delete;

    unsigned sendString(std::string_view command, char* reply, std::size_t replyCapacity) override;
    // True once the first open found none of the soundfonts it looks for.
    bool missingSoundfont() const override;
    // Once, before the first open: on a thread of its own, reads the file,
    // sets up the synthesizer and the sound output, and starts synthesizing
    // the song into memory at low priority, so that a later open of the
    // same file starts from what is rendered. The first command that needs
    // the synthesizer waits for that set-up (not for the synthesis).
    void prepare(std::string_view path) override;

    // With startAudioDriver false: synthesizes `frames` stereo frames at
    // kSampleRate, interleaved left and right, into `out` (2 * frames
    // floats), and so advances a playing song by that much. Returns false
    // and leaves `out` alone when there is nothing to render: a driver or
    // the silent mode is in use, or nothing was opened yet.
    bool render(float* out, std::size_t frames);

    // How sound is made, as settled by the first open.
    enum class Sound {
        NotStarted,   // nothing opened yet
        Synthesized,  // FluidSynth with a soundfont
        Silent,       // no driver or no soundfont: songs keep time only
    };
    Sound sound() const;

    static constexpr int kSampleRate = 44100;

  private:
    unsigned open(const MciCommand& command, std::unique_ptr<SongPlayback>& playback);
    void startEngine();
    void prepareSong(const std::string& path);
    // Waits for the preparing thread, if any, to finish its set-up.
    void settle() const;

    FluidMidiOptions options_;
    bool engineStarted_ = false;
    bool noSoundfont_ = false;             // the first open found no soundfont file
    std::unique_ptr<SynthEngine> engine_;  // null while not started, and when silent
    MciSequencer sequencer_;               // its song destroyed before the engine
    // Sets up the engine ahead (prepare()); every member above is touched
    // by one thread at a time: this one until it is joined.
    mutable std::thread preparer_;
};

}  // namespace velmo::mididevice::fluidsynth

#pragma once

#include <QString>

namespace velmo::qt {

// The beep's tone on the desktop's sound output (Qt Multimedia), made by the
// tone module: the program loads Qt Multimedia and the sound server's
// libraries only when the beep is prepared, after the first frame.
class ToneOutput {
  public:
    virtual ~ToneOutput() = default;

    // True while there is a sound output that takes the tone.
    virtual bool ready() const = 0;
    // Plays the tone from its first sample, also while it sounds.
    virtual void play() = 0;
};

// The file name of the tone module; it lies beside the program.
inline constexpr const char* kToneModuleName = "libvelmo_qt_tone.so";

}  // namespace velmo::qt

// The tone module's entry point: a new output of the WAV file `toneFile`,
// to be owned by the caller.
extern "C" velmo::qt::ToneOutput* velmoMakeToneOutput(const QString* toneFile);

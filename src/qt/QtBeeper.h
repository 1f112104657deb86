#pragma once

#include <memory>

#include <QString>

#include "platform/Beeper.h"

namespace velmo::qt {

class ToneOutput;

// The beep: a short tone of the game's own, played through the desktop's
// sound output. A beep while one sounds starts it again from its beginning,
// so a burst of beeps never queues up. Without a sound server or output the desktop's
// bell stands in (QApplication::beep); nothing is printed either way.
//
// Writing the tone and starting Qt's sound output (Qt Multimedia, loaded as
// the tone module, ToneOutput.h) take a while; the window does not need them
// for its first frame, so they wait for prepare() (or the first beep).
class QtBeeper : public Beeper {
  public:
    // The tone is written once as a WAV file into `cacheFolder` (the user's
    // cache folder for the program when empty), when prepared.
    explicit QtBeeper(QString cacheFolder = {});
    ~QtBeeper() override;
    QtBeeper(const QtBeeper&) = delete;
    QtBeeper& operator=(const QtBeeper&) = delete;

    void beep() override;
    // Writes the tone and opens the sound output, once.
    void prepare();

    // True while beeps go to a sound output rather than to the bell.
    bool playsTone() const;
    // The tone's file, or empty when it could not be written.
    const QString& toneFile() const { return toneFile_; }

  private:
    QString cacheFolder_;
    bool prepared_ = false;
    QString toneFile_;
    std::unique_ptr<ToneOutput> output_;
};

}  // namespace velmo::qt

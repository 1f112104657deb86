#pragma once

#include <QByteArray>

namespace velmo::qt {

// A short sine tone as a complete WAV file (16-bit mono PCM), faded in and
// out so that it starts and ends without a click.
struct BeepTone {
    int frequencyHz = 880;
    int durationMs = 60;
    int sampleRate = 44100;
    int fadeInMs = 3;
    int fadeOutMs = 15;
    double amplitude = 0.35;  // of full scale
};

QByteArray beepWave(const BeepTone& tone = {});

}  // namespace velmo::qt

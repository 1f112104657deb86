/*
 * Builds a tone in memory as a 44-byte WAV header followed by the samples. The sizes are worked
 * out first because the header states them ahead of the data. All numbers go through putU16 and
 * putU32, which write the low byte first, as WAV requires on any host.
 */
#include "qt/BeepWave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmo::qt {
namespace {

void putU16(QByteArray& out, std::uint16_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void putU32(QByteArray& out, std::uint32_t value) {
    putU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    putU16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

QByteArray beepWave(const BeepTone& tone) {
    // The defaults give 44100 * 60 / 1000 = 2646 samples, so 5292 data bytes.
    const int samples = tone.sampleRate * tone.durationMs / 1000;
    // At least 1, since the fade lengths are divisors below.
    const int fadeIn = std::max(1, tone.sampleRate * tone.fadeInMs / 1000);
    const int fadeOut = std::max(1, tone.sampleRate * tone.fadeOutMs / 1000);
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);

    QByteArray wave;
    wave.reserve(44 + static_cast<qsizetype>(dataBytes));
    wave.append("RIFF", 4);
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    putU32(wave, 36 + dataBytes);
    wave.append("WAVE", 4);
    wave.append("fmt ", 4);
    putU32(wave, 16);  // size of the format block
    putU16(wave, 1);   // PCM
    putU16(wave, 1);   // mono
    putU32(wave, static_cast<std::uint32_t>(tone.sampleRate));
    putU32(wave, static_cast<std::uint32_t>(tone.sampleRate * 2));  // bytes a second
    putU16(wave, 2);                                                // bytes a frame
    putU16(wave, 16);                                               // bits a sample
    wave.append("data", 4);
    putU32(wave, dataBytes);

    for (int i = 0; i < samples; ++i) {
        double gain = 1.0;
        if (i < fadeIn) {
            gain = static_cast<double>(i) / fadeIn;
        }
        if (const int left = samples - 1 - i; left < fadeOut) {
            // The lower ramp wins where the fades of a short tone overlap; the last sample has
            // left = 0 and is silent.
            gain = std::min(gain, static_cast<double>(left) / fadeOut);
        }
        const double phase = 2.0 * std::numbers::pi * tone.frequencyHz * i / tone.sampleRate;
        const double value = tone.amplitude * gain * std::sin(phase);
        putU16(wave,
               static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
    }
    return wave;
}

}  // namespace velmo::qt

#include "mididevice/fluidsynth/PulseOutput.h"

#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmo::mididevice::fluidsynth {

namespace {

constexpr std::size_t kChannels = 2;
constexpr std::size_t kBlocksAhead = 4;

}  // namespace

std::unique_ptr<PulseOutput> PulseOutput::open(const char* applicationName, double sampleRate,
                                               std::size_t blockFrames, Render render) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<std::uint32_t>(sampleRate);
    spec.channels = kChannels;
    const auto blockBytes =
        static_cast<std::uint32_t>(blockFrames * kChannels * sizeof(std::int16_t));
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = blockBytes * kBlocksAhead;
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    // The server asks for a whole block at a time, not for its own default.
    buffer.minreq = blockBytes;
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, applicationName, PA_STREAM_PLAYBACK, nullptr,
                                      "Music", &spec, nullptr, &buffer, &error);
    if (stream == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<PulseOutput>(new PulseOutput(stream, blockFrames, std::move(render)));
}

PulseOutput::PulseOutput(pa_simple* stream, std::size_t blockFrames, Render render)
    : stream_(stream), blockFrames_(blockFrames), render_(std::move(render)) {
    thread_ = std::thread([this] { run(); });
}

PulseOutput::~PulseOutput() {
    stopping_ = true;
    wake();
    thread_.join();
    pa_simple_free(stream_);
}

void PulseOutput::wake() {
    {
        const std::lock_guard lock(idleMutex_);
        woken_ = true;
    }
    idle_.notify_one();
}

void PulseOutput::run() {
    std::vector<float> block(blockFrames_ * kChannels);
    std::vector<std::int16_t> samples(block.size());
    int error = 0;
    while (!stopping_) {
        if (!render_(block.data(), blockFrames_)) {
            // A wake() since the render is not lost: it left woken_ set.
            std::unique_lock lock(idleMutex_);
            idle_.wait(lock, [this] { return woken_ || stopping_; });
            woken_ = false;
            continue;
        }
        // 16-bit samples, the sound server's own format: it converts
        // floating-point ones on every pass of its mixer.
        for (std::size_t i = 0; i < block.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(block[i], -1.0F, 1.0F) * 32767.0F));
        }
        // Blocks until the server has room for the whole block.
        if (pa_simple_write(stream_, samples.data(), samples.size() * sizeof(std::int16_t),
                            &error) < 0) {
            return;
        }
    }
}

}  // namespace velmo::mididevice::fluidsynth

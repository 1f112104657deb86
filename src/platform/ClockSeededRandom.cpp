#include "platform/ClockSeededRandom.h"

#include <chrono>

namespace velmo {
namespace {

std::uint64_t systemClockNs() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()) ^
           (static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(steady).count())
            << 17);
}

// SplitMix64's finaliser: spreads every input bit over the whole word.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

ClockSeededRandom::ClockSeededRandom(ClockNs clockNs)
    : clockNs_(clockNs ? std::move(clockNs) : ClockNs(systemClockNs)), state_(mix(clockNs_())) {}

void ClockSeededRandom::randomize() {
    // The running state stays in the seed: an unchanged clock still moves on.
    state_ = mix(state_ ^ mix(clockNs_()));
}

std::uint64_t ClockSeededRandom::step() {
    state_ += 0x9E3779B97F4A7C15ULL;
    return mix(state_);
}

float ClockSeededRandom::next() {
    // 24 bits fill a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>(step() >> 40) * (1.0F / 16777216.0F);
}

}  // namespace velmo

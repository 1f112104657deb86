#pragma once

#include <cstdint>
#include <random>

#include "platform/RandomSource.h"

namespace velmo::test {

// The game's random source, from a seed, for long runs that must repeat
// exactly: re-seeding from the clock does nothing.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    void randomize() override {}
    // 24 random bits as a fraction: 0 up to but not including 1.
    float next() override { return static_cast<float>(engine_() >> 8) / 16777216.0F; }

  private:
    std::mt19937 engine_;
};

}  // namespace velmo::test

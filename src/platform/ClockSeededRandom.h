#pragma once

#include <cstdint>
#include <functional>

#include "platform/RandomSource.h"

namespace velmo {

// A 64-bit generator whose re-seed mixes the clock into the running state,
// so re-seeding twice within one clock reading never repeats a draw.
class ClockSeededRandom : public RandomSource {
  public:
    using ClockNs = std::function<std::uint64_t()>;

    // `clockNs` reads the system clock in nanoseconds; the default is the
    // steady clock combined with the wall clock.
    explicit ClockSeededRandom(ClockNs clockNs = {});

    void randomize() override;
    float next() override;

  private:
    std::uint64_t step();

    ClockNs clockNs_;
    std::uint64_t state_;
};

}  // namespace velmo

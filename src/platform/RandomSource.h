#pragma once

namespace velmo {

// The game's one random generator.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Re-seeds the generator from the system clock.
    virtual void randomize() = 0;
    // A uniform single-precision fraction in [0, 1).
    virtual float next() = 0;
};

}  // namespace velmo

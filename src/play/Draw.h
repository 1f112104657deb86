#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/RandomSource.h"

namespace velmo::play {

// The integer part of (a fresh draw times `range`), formed in single
// precision as the game's draws are. The product of the largest fraction
// below 1 and a range above 512 can round up to the range itself, so the
// result is held at range - 1 to keep every index in bounds.
inline std::int32_t drawBelow(RandomSource& random, std::int32_t range) {
    const float product = random.next() * static_cast<float>(range);
    const auto whole = static_cast<std::int32_t>(std::floor(product));
    return std::clamp(whole, std::int32_t{0}, std::max(range - 1, std::int32_t{0}));
}

}  // namespace velmo::play

#pragma once

#include <cmath>

namespace velmo::qt {

// Twips per logical pixel: 1440 twips an inch at 96 logical dots an inch.
// Qt keeps 96 logical dots on scaled screens too and scales the pixels, so
// this holds at every desktop scale.
inline constexpr float kTwipsPerPixel = 15.0F;

// The nearest logical pixel; models keep their twips unrounded.
inline int toPixels(float twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline float toTwips(int pixels) {
    return static_cast<float>(pixels) * kTwipsPerPixel;
}

}  // namespace velmo::qt

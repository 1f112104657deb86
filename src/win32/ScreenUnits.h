#pragma once

#include <cmath>

namespace velmo::win32 {

// Screen twips and pixels. The program is aware of each monitor's DPI, so
// Windows gives it physical pixels; screen positions in twips are counted
// at the system DPI (1440 twips an inch), which makes a stored position
// come back as the same pixels on the same desktop.
inline constexpr int kBaseDpi = 96;
inline constexpr float kTwipsPerInch = 1440.0F;

// The system DPI (96 unless the desktop is scaled).
int systemDpi();

inline float screenTwips(int pixels, int dpi) {
    return static_cast<float>(pixels) * kTwipsPerInch / static_cast<float>(dpi);
}

inline int screenPixels(float twips, int dpi) {
    return static_cast<int>(std::lround(twips * static_cast<float>(dpi) / kTwipsPerInch));
}

}  // namespace velmo::win32

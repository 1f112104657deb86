#pragma once

#include <array>
#include <cstdint>

#include "text/Text.h"

namespace velmo::play {

// One row of the level table.
struct LevelRow {
    std::int16_t nanido;  // level number
    std::int16_t count;   // words to clear
    std::int16_t hayasa;  // fall range: a fall draw lies in 0 .. hayasa - 1
    int slotsShown;       // slots 1 .. slotsShown are shown at the start
    int firstSpawned;     // slots firstSpawned .. lastSpawned are spawned at the start
    int lastSpawned;
    const char16_t* name;  // the name a cleared level is reported under; null for practice
};

inline constexpr std::array<LevelRow, 5> kLevels = {{
    {0, 30, 15, 2, 1, 2, nullptr},
    {1, 30, 25, 3, 1, 2, u"Normal"},
    {2, 50, 35, 5, 2, 5, u"NightMare"},
    {3, 77, 38, 7, 2, 7, u"HeLL"},
    {4, 90, 43, 9, 2, 9, u"Extreme"},
}};

inline constexpr std::int16_t kPractice = 0;
inline constexpr std::int16_t kNormal = 1;
inline constexpr std::int16_t kNightMare = 2;
inline constexpr std::int16_t kHell = 3;
inline constexpr std::int16_t kExtreme = 4;

// Number of slots (1 .. n) the game tick refills and moves at a level.
constexpr int slotsInPlay(std::int16_t nanido) {
    if (nanido == kExtreme) {
        return 9;
    }
    if (nanido > kNightMare) {
        return 7;
    }
    if (nanido > kNormal) {
        return 5;
    }
    if (nanido > kPractice) {
        return 3;
    }
    return 2;
}

}  // namespace velmo::play

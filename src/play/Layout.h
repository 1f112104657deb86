#pragma once

#include <array>
#include <cstdint>

namespace velmo::play {

// Lines and positions of the play screen, in twips of the client area.
inline constexpr float kClientWidth = 10980;
inline constexpr float kClientHeight = 9300;
// Frame and menu bar added to the client area when judging whether a stored
// window position still lies on a screen.
inline constexpr float kFrameAndMenuHeight = 300;

inline constexpr float kWarningLine = 6000;   // a slot at or below it makes the tick beep
inline constexpr float kGameOverLine = 8040;  // a slot at or below it ends the game
inline constexpr float kParkLeft = 13000;     // Left of a label waiting beyond the right edge

inline constexpr std::int32_t kSpawnLeft = 2000;   // first Left of the spawn range
inline constexpr std::int32_t kSpawnWidth = 6200;  // so Left takes 2000 to 8199

inline constexpr int kSlotCount = 9;

// Top a word gets when it is spawned into slot 1 .. 9.
inline constexpr std::array<float, kSlotCount> kSpawnTop = {-400,  -600,  -900,  -1200, -1500,
                                                            -1600, -1700, -2000, -2200};
// Top every slot gets at a level start.
inline constexpr std::array<float, kSlotCount> kStartTop = {-400, -700,  -800,  -900, -800,
                                                            -900, -1000, -1200, -1300};

// The title and banner animation.
inline constexpr float kAnimationStep = 700;      // every move is Left - 700
inline constexpr float kTitleRestLimit = 3950;    // a title label moves while Left >= this
inline constexpr float kSecondLabelStart = 7500;  // `marestart` waits for `norstart` <= this
inline constexpr float kThirdLabelStart = 5500;   // `hellstart` waits for `norstart` <= this
inline constexpr float kBannerEnd = -13000;       // the banner crosses until Left <= this
inline constexpr std::int16_t kBannerCount = 10;  // the banner moves at 1 .. 10 words left

// Ticks of the seconds clock a time stop lasts.
inline constexpr std::int16_t kTimeStopTicks = 10;

}  // namespace velmo::play

#pragma once

#include <cstdint>

namespace velmo::play {

// A truth value as the game keeps it: a 16-bit integer holding -1 (true) or
// 0 (false). Only the two named values can be stored, so a stray 1 (or any
// other integer, or a bool) does not compile; the game compares a flag with
// `kTrue` or `kFalse` explicitly, and there is no conversion to bool.
class Flag {
  public:
    static const Flag kTrue;   // stores -1
    static const Flag kFalse;  // stores 0

    constexpr Flag() = default;  // False

    // The stored integer: -1 or 0.
    constexpr std::int16_t value() const { return value_; }

    friend constexpr bool operator==(Flag, Flag) = default;

  private:
    explicit constexpr Flag(std::int16_t value) : value_(value) {}

    std::int16_t value_ = 0;
};

inline constexpr Flag Flag::kTrue{-1};
inline constexpr Flag Flag::kFalse{0};

inline constexpr Flag kTrue = Flag::kTrue;    // the design's True
inline constexpr Flag kFalse = Flag::kFalse;  // the design's False

}  // namespace velmo::play

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "PlayFixture.h"
#include "play/Flag.h"
#include "play/GameState.h"

namespace velmo::play::test {
namespace {

// Only the two named values reach a flag: no integer, not even -1 or 1, and
// no bool converts to one, and a flag does not turn back into a bool.
static_assert(!std::is_assignable_v<Flag&, int>);
static_assert(!std::is_assignable_v<Flag&, std::int16_t>);
static_assert(!std::is_assignable_v<Flag&, bool>);
static_assert(!std::is_constructible_v<Flag, int>);
static_assert(!std::is_constructible_v<bool, Flag>);
static_assert(std::is_assignable_v<Flag&, Flag>);
// The stored value is a 16-bit integer, as the design keeps it.
static_assert(sizeof(Flag) == sizeof(std::int16_t));
static_assert(std::is_trivially_copyable_v<Flag>);

TEST(Flag, StoresMinusOneForTrueAndZeroForFalse) {
    EXPECT_EQ(kTrue.value(), -1);
    EXPECT_EQ(kFalse.value(), 0);
    EXPECT_EQ(Flag{}, kFalse);
    EXPECT_NE(kTrue, kFalse);
}

TEST(Flag, EveryFlagOfTheStateRecordStartsFalse) {
    const GameState state;
    for (Flag flag :
         {state.altflag, state.shiftflag, state.ctrlflag, state.seiki, state.ongaku, state.ugoki}) {
        EXPECT_EQ(flag.value(), 0);
    }
}

}  // namespace
}  // namespace velmo::play::test

/*
 * Tests the random source with clocks that always return the same value, so variety in the draws
 * cannot come from passing time.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ClockSeededRandom.h"

namespace velmo {
namespace {

TEST(ClockSeededRandom, DrawsStayInTheUnitInterval) {
    ClockSeededRandom random([] { return std::uint64_t{42}; });
    for (int i = 0; i < 100000; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0F);
        // One must stay excluded: scaled by 315 as in the last test, it would index past the final
        // bucket.
        ASSERT_LT(r, 1.0F);
    }
}

TEST(ClockSeededRandom, ReseedingWithAStillClockDoesNotRepeatDraws) {
    // Spawning re-seeds before every draw, many times within one clock reading.
    ClockSeededRandom random([] { return std::uint64_t{1'700'000'000'000'000'000}; });
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) {
        random.randomize();
        seen.insert(random.next());
    }
    // Leaves room for a few chance repeats; restarting from the clock alone would leave one value.
    EXPECT_GT(seen.size(), 990u);
}

TEST(ClockSeededRandom, IsRoughlyUniformOverTheWordRange) {
    ClockSeededRandom random([] { return std::uint64_t{7}; });
    int buckets[315] = {};
    const int draws = 315 * 400;
    for (int i = 0; i < draws; ++i) {
        random.randomize();
        ++buckets[static_cast<int>(random.next() * 315.0F)];
    }
    // 126000 draws over 315 buckets average 400 each.
    for (int count : buckets) {
        EXPECT_GT(count, 300);
        EXPECT_LT(count, 500);
    }
}

}  // namespace
}  // namespace velmo

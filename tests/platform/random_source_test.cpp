// The random source: the same values as the standard library's generator and distribution,
// which every recorded seed was played with.
#include "platform/random_source.h"
#include "platform/sources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace platform {
namespace {

TEST(RandomSourceTest, WordsAreTheStandardMersenneTwistersAcrossSeveralRefills) {
    for (const std::uint32_t seed : {0u, 1u, 12345u, 0x9E3779B9u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        RandomSource mine(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 624 * 3 + 5; ++i) ASSERT_EQ(mine.next_word(), standard()) << i;
    }
    // The standard's own check value: the 10000th word from the default seed.
    RandomSource fresh(5489u);
    std::uint32_t word = 0;
    for (int i = 0; i < 10000; ++i) word = fresh.next_word();
    EXPECT_EQ(word, 4123659995u);
}

TEST(RandomSourceTest, ReseedingStartsTheSequenceAgain) {
    RandomSource a(7);
    const std::uint32_t first = a.next_word();
    for (int i = 0; i < 1000; ++i) a.next_word();
    a.seed_with(7);
    EXPECT_EQ(a.next_word(), first);
}

// Seeding again with the seed in use picks up the words it left; every point of the sequence
// and every later seed must give the standard's words all the same.
TEST(RandomSourceTest, ReseedingWithTheSameSeedAnywhereGivesTheStandardsWords) {
    for (const int drawn : {0, 1, 623, 624, 625, 1000, 1247, 1248, 1249, 2000}) {
        SCOPED_TRACE(drawn);
        RandomSource mine(9);
        for (int i = 0; i < drawn; ++i) mine.next_word();
        for (const std::uint32_t seed : {9u, 9u, 10u, 10u, 9u}) {
            SCOPED_TRACE(seed);
            mine.seed_with(seed);
            std::mt19937 standard(seed);
            for (int i = 0; i < drawn; ++i) ASSERT_EQ(mine.next_word(), standard()) << i;
            // A second seeding right after the first, and the words past it.
            mine.seed_with(seed);
            standard.seed(seed);
            for (int i = 0; i < 624 * 2 + 3; ++i) ASSERT_EQ(mine.next_word(), standard()) << i;
            mine.seed_with(seed);
        }
    }
}

// The one-word draw either gives what up_to gives or declines without drawing, over refills
// and over ranges where the second word is often needed.
TEST(RandomSourceTest, DrawsAtOnceAreUpTosOrNothing) {
    for (const std::uint32_t n : {0u, 1u, 81u, 1000u, 0x80000000u, 0xC0000000u, 0xFFFFFFFEu}) {
        SCOPED_TRACE(n);
        RandomSource mine(n ^ 77u);
        RandomSource other(n ^ 77u);
        int declined = 0;
        for (int i = 0; i < 3000; ++i) {
            std::uint32_t value = 0;
            if (mine.up_to_at_once(n, value)) {
                ASSERT_EQ(value, other.up_to(n)) << i;
            } else {
                ++declined;
                ASSERT_EQ(mine.up_to(n), other.up_to(n)) << i;
            }
        }
        EXPECT_GE(declined, 1) << "a refill at least";
        EXPECT_EQ(mine.next_word(), other.next_word());
    }
}

#if defined(__GLIBCXX__)
// Ranges where the rejection step matters (range just above a power of two, or not dividing
// 2^32 at all) as well as the small ones the rules use.
TEST(RandomSourceTest, DrawsMatchTheLibrarysUniformDistribution) {
    const std::uint32_t limits[] = {0u,          1u,          2u,          3u,
                                    9u,          99u,         1000u,       0x40000000u,
                                    0x7FFFFFFFu, 0x80000000u, 0xC0000000u, 0xFFFFFFFEu};
    for (const std::uint32_t n : limits) {
        SCOPED_TRACE(n);
        RandomSource mine(42);
        std::mt19937 standard(42);
        std::uniform_int_distribution<std::uint32_t> dist(0, n);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(mine.up_to(n), dist(standard)) << i;
    }
    // Mixed limits from one generator, as a match draws them.
    RandomSource mine(3);
    std::mt19937 standard(3);
    for (int i = 0; i < 5000; ++i) {
        const auto n = static_cast<std::uint32_t>(1 + i % 100);
        std::uniform_int_distribution<int> dist(0, static_cast<int>(n));
        ASSERT_EQ(static_cast<int>(mine.up_to(n)), dist(standard)) << i;
    }
}

// Draws right after seeding, wherever the previous seed's words had got to: the first draw of
// a seed must refill, never take a word left from before.
TEST(RandomSourceTest, DrawsAfterReseedingAnywhereAreTheLibrarys) {
    for (const int drawn : {0, 1, 623, 624, 625, 1247, 1248, 1249, 1872, 2000}) {
        SCOPED_TRACE(drawn);
        RandomSource mine(5);
        for (int i = 0; i < drawn; ++i) mine.next_word();
        for (const std::uint32_t seed : {6u, 6u, 5u, 7u}) {
            SCOPED_TRACE(seed);
            mine.seed_with(seed);
            std::mt19937 standard(seed);
            for (int i = 0; i < drawn + 3; ++i) {
                std::uniform_int_distribution<std::uint32_t> dist(0, 81);
                ASSERT_EQ(mine.up_to(81), dist(standard)) << i;
            }
        }
    }
}

// Many seeds, as a self-play run seeds every match afresh, each drawn past its third refill
// with the ranges mixed the way a match mixes them; seeded dice roll the same.
TEST(RandomSourceTest, ManySeedsDrawTheLibrarysValues) {
    std::mt19937 seeds(2027);
    for (int s = 0; s < 300; ++s) {
        const std::uint32_t seed = s < 4 ? static_cast<std::uint32_t>(s) : seeds();
        SCOPED_TRACE(seed);
        RandomSource mine(seed);
        SeededDice dice(seed);
        std::mt19937 standard(seed);
        std::mt19937 standard_too(seed);
        for (int i = 0; i < 624 * 3 + 100; ++i) {
            const int n = i % 7 == 0 ? 81 : i % 7 == 1 ? 3 : 1 + (i * 37) % 1000;
            std::uniform_int_distribution<int> dist(0, n);
            const auto drawn = static_cast<int>(mine.up_to(static_cast<std::uint32_t>(n)));
            ASSERT_EQ(drawn, dist(standard)) << i;
            std::uniform_int_distribution<int> dist_too(0, n);
            ASSERT_EQ(dice.roll(n), dist_too(standard_too)) << i;
        }
    }
}
#endif

}  // namespace
}  // namespace platform

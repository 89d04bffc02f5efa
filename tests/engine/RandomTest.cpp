/*
 * Checks the engine's random number generator in three ways. Fixed seeds must give the exact
 * values written here, so a change in how words become integers, fractions, picks or shuffles
 * shows up as a failure. Ranges are sampled for their bounds, with special care for ranges that
 * hold a single value. Where the GCC library is present, each kind of draw is also run in step
 * with the standard distributions, and both sides must have used up the same number of words at
 * the end.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <vector>

#if defined(__GLIBCXX__)
#include <random>
#endif

namespace {

using engine::MersenneTwister64;
using engine::Random;

TEST(Random, EngineGivesTheStandardSequence) {
    // The C++ standard fixes the 10000th word of a default-seeded 64-bit Mersenne Twister.
    MersenneTwister64 g;
    uint64_t word = 0;
    for (int i = 0; i < 10000; ++i) word = g();
    EXPECT_EQ(word, 9981545732273789042ULL);
    // Reseeding starts the sequence over.
    MersenneTwister64 h(123);
    const uint64_t first = h();
    // Moves the engine past its first word, so the reseed below has to rewind it.
    h();
    h.seed(123);
    EXPECT_EQ(h(), first);
}

// The sequences every build of the game must draw from these seeds, whatever its C++ library.
TEST(Random, DrawsAFixedSequenceFromASeed) {
    Random dice(5);
    std::vector<int> rolls;
    // A single argument n draws from 1 to n, not from 0.
    for (int i = 0; i < 8; ++i) rolls.push_back(dice.next(6));
    EXPECT_EQ(rolls, (std::vector<int>{5, 1, 2, 5, 1, 1, 1, 5}));

    Random unit(7);
    const double expected[] = {0.75438530415285798, 0.94930120289264419, 0.11741428103451812, 0.89191317671247639};
    for (double e : expected) EXPECT_DOUBLE_EQ(unit.next(), e);

    // The same seed feeds every generator from here on, so the results are related: the first
    // fraction 0.75438 spread over the 2000001 integers gives step 1508771, and -1000000 + 1508771
    // = 508771.
    Random wide(7);
    std::vector<int> ints;
    for (int i = 0; i < 4; ++i) ints.push_back(wide.next(-1000000, 1000000));
    EXPECT_EQ(ints, (std::vector<int>{508771, 898603, -765172, 783827}));

    Random picks(7);
    std::vector<size_t> chosen;
    // Picks are zero-based: the fractions 0.754, 0.949, 0.117 and 0.891 times 10 give 7, 9, 1 and
    // 8.
    for (int i = 0; i < 4; ++i) chosen.push_back(picks.choice(10));
    EXPECT_EQ(chosen, (std::vector<size_t>{7, 9, 1, 8}));

    Random shuffler(7);
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 0);
    shuffler.shuffle(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 5, 4, 0, 7, 6}));

    Random gauss(7);
    EXPECT_NEAR(gauss.normal(0, 1), 0.87269516693547444, 1e-12);
    EXPECT_NEAR(gauss.normal(0, 1), 0.54730999264855151, 1e-12);
}

TEST(Random, DrawsStayInTheirRangesAndEmptyRangesDrawNothing) {
    Random r(11);
    for (int i = 0; i < 2000; ++i) {
        const int a = r.next(3, 5);
        EXPECT_GE(a, 3);
        EXPECT_LE(a, 5);
        // The span of this range, 4294967295, does not fit in an int. Every int is a valid answer,
        // so only the call itself is exercised.
        const int b = r.next(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        (void)b;
        const double u = r.uniform(-2.0, 2.0);
        EXPECT_GE(u, -2.0);
        EXPECT_LT(u, 2.0);
        EXPECT_LT(r.choice(3), 3u);
    }
    // Degenerate ranges answer without a draw, so they leave the sequence where it was.
    Random a(9), b(9);
    EXPECT_EQ(a.next(1), 1);
    EXPECT_EQ(a.next(4, 4), 4);
    // With the bounds the wrong way round the first argument is the answer.
    EXPECT_EQ(a.next(6, 2), 6);
    EXPECT_EQ(a.choice(1), 0u);
    // Both generators began at seed 9, so equal words here prove that the four calls above took
    // none.
    EXPECT_EQ(a.bits(), b.bits());
    // A shuffle keeps every element.
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    a.shuffle(v.begin(), v.end());
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

#if defined(__GLIBCXX__)
// Seeds keep the games they gave when the game drew through GCC's library: the same words,
// integers and fractions as std::mt19937_64 with its distributions.
TEST(Random, MatchesGccsLibraryDrawForDraw) {
    const std::pair<int, int> ranges[] = {{1, 2}, {1, 6}, {0, 99}, {-50, 50}, {20, 25}, {1, 1000000}, {-2000000000, 2000000000}};
    for (uint64_t seed : {0ULL, 1ULL, 5ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        Random ours(seed);
        std::mt19937_64 theirs(seed);
        for (int i = 0; i < 3000; ++i) {
            switch (i % 4) {
                case 0: {
                    // i / 4 counts the integer rounds: i = 0 takes {1, 2}, i = 4 takes {1, 6}, and
                    // i = 28 starts the seven ranges again.
                    const auto [lo, hi] = ranges[static_cast<size_t>(i / 4) % std::size(ranges)];
                    ASSERT_EQ(ours.next(lo, hi), std::uniform_int_distribution<int>(lo, hi)(theirs)) << seed << " " << i;
                    break;
                }
                case 1:
                    ASSERT_EQ(ours.next(), std::uniform_real_distribution<double>(0.0, 1.0)(theirs)) << seed << " " << i;
                    break;
                case 2:
                    ASSERT_EQ(ours.uniform(0.5, 1.5), std::uniform_real_distribution<double>(0.5, 1.5)(theirs));
                    break;
                default:
                    // A new distribution object for each draw drops the second value that the
                    // library's normal distribution would otherwise keep for its next call.
                    ASSERT_EQ(ours.normal(0.0, 30.0), std::normal_distribution<double>(0.0, 30.0)(theirs));
                    break;
            }
        }
        ASSERT_EQ(ours.bits(), theirs());
    }
}
#endif

}  // namespace

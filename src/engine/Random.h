#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

// The 64-bit Mersenne Twister (the engine known as mt19937_64), written out so that its
// sequence does not depend on which C++ library the game is built with.
class MersenneTwister64 {
public:
    static constexpr uint64_t kDefaultSeed = 5489u;
    explicit MersenneTwister64(uint64_t s = kDefaultSeed) { seed(s); }
    void seed(uint64_t s);
    uint64_t operator()();

private:
    static constexpr int kN = 312;
    void twist();
    uint64_t mt_[kN];
    int index_ = kN;
};

// The one seeded generator behind every random draw of the game, so that a run with the same
// seed repeats exactly, on any machine and with any C++ library: the engine and every mapping
// from its 64-bit words to numbers are our own. The mappings are those GCC's library uses, so
// seeds keep the games they gave before the generator was written out.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed), seed_(seed) {}
    void seed(uint64_t s) {
        gen_.seed(s);
        seed_ = s;
    }
    uint64_t seedValue() const { return seed_; }
    // The generator's next 64-bit word.
    uint64_t bits() { return gen_(); }
    // A number in [0, 1).
    double next() { return canonical(); }
    // An integer in [1, m].
    int next(int m) { return m <= 1 ? 1 : range(1, m); }
    // An integer in [lo, hi].
    int next(int lo, int hi) { return hi <= lo ? lo : range(lo, hi); }
    // A number in [lo, hi).
    double uniform(double lo, double hi) { return canonical() * (hi - lo) + lo; }
    // A normally distributed number (the polar method; each call starts afresh).
    double normal(double mean, double stddev);
    // An index in [0, n) for picking one of n things; 0 when n is 0.
    size_t choice(size_t n) { return n <= 1 ? 0 : static_cast<size_t>(below(n)); }
    // Puts [first, last) in a random order (Fisher and Yates, from the back).
    template <class It>
    void shuffle(It first, It last) {
        const auto n = static_cast<uint64_t>(last - first);
        for (uint64_t i = n; i > 1; --i) {
            using std::swap;
            swap(first[static_cast<std::ptrdiff_t>(i - 1)], first[static_cast<std::ptrdiff_t>(below(i))]);
        }
    }

private:
    // [0, 1): one word over 2^64, kept below 1 where rounding would reach it.
    double canonical();
    // [lo, hi] for lo < hi.
    int range(int lo, int hi);
    // [0, n) for n >= 1, without bias: the high word of word × n, redrawn in the rare low
    // words that would favour some results.
    uint64_t below(uint64_t n);

    MersenneTwister64 gen_;
    uint64_t seed_;
};

}  // namespace engine

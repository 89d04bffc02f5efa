#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seeded generator behind every random draw of the game, so that a headless run
// with the same seed repeats exactly.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed), seed_(seed) {}
    void seed(uint64_t s) {
        gen_.seed(s);
        seed_ = s;
    }
    uint64_t seedValue() const { return seed_; }
    // A number in [0, 1).
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
    // An integer in [1, m].
    int next(int m) { return m <= 1 ? 1 : std::uniform_int_distribution<int>(1, m)(gen_); }
    // An integer in [lo, hi].
    int next(int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi)(gen_); }


private:
    std::mt19937_64 gen_;
    uint64_t seed_;
};

}  // namespace engine

#include "engine/Random.h"

#include <cmath>

namespace engine {

namespace {
constexpr int kM = 156;
constexpr uint64_t kMatrix = 0xB5026F5AA96619E9ULL;
constexpr uint64_t kUpper = ~uint64_t(0) << 31;
constexpr uint64_t kLower = ~kUpper;

// The full 128-bit product of two words, as (high, low), without a compiler's 128-bit type.
void multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    low = (middle << 32) | (p00 & 0xFFFFFFFFu);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}
}  // namespace

void MersenneTwister64::seed(uint64_t s) {
    mt_[0] = s;
    for (int i = 1; i < kN; ++i)
        mt_[i] = 6364136223846793005ULL * (mt_[i - 1] ^ (mt_[i - 1] >> 62)) + static_cast<uint64_t>(i);
    index_ = kN;
}

void MersenneTwister64::twist() {
    for (int i = 0; i < kN; ++i) {
        const uint64_t y = (mt_[i] & kUpper) | (mt_[(i + 1) % kN] & kLower);
        mt_[i] = mt_[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    index_ = 0;
}

uint64_t MersenneTwister64::operator()() {
    if (index_ >= kN) twist();
    uint64_t y = mt_[index_++];
    y ^= (y >> 29) & 0x5555555555555555ULL;
    y ^= (y << 17) & 0x71D67FFFEDA60000ULL;
    y ^= (y << 37) & 0xFFF7EEE000000000ULL;
    y ^= y >> 43;
    return y;
}

double Random::canonical() {
    // The word converts to the nearest double, so the very largest words round up to 2^64.
    const double r = static_cast<double>(gen_()) / 18446744073709551616.0;
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

uint64_t Random::below(uint64_t n) {
    uint64_t high = 0, low = 0;
    multiply(gen_(), n, high, low);
    if (low < n) {
        const uint64_t threshold = (0 - n) % n;
        while (low < threshold) multiply(gen_(), n, high, low);
    }
    return high;
}

int Random::range(int lo, int hi) {
    // The span as an unsigned word: hi - lo + 1 values, however far below zero lo lies.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi)) - static_cast<uint64_t>(static_cast<int64_t>(lo)) + 1u;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(below(span)));
}

double Random::normal(double mean, double stddev) {
    double x = 0, y = 0, r2 = 0;
    do {
        x = 2.0 * canonical() - 1.0;
        y = 2.0 * canonical() - 1.0;
        r2 = x * x + y * y;
    } while (r2 > 1.0 || r2 == 0.0);
    return y * std::sqrt(-2 * std::log(r2) / r2) * stddev + mean;
}

}  // namespace engine

#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

// A stereo buffer of float samples in -1..1.
struct Buffer {
    std::vector<float> left, right;
    explicit Buffer(size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
    size_t size() const { return left.size(); }
    void resize(size_t frames) {
        left.resize(frames, 0.f);
        right.resize(frames, 0.f);
    }
    // Adds a mono signal at `start` with a pan from -1 (left) to 1 (right).
    void add(const std::vector<float>& mono, long start, float gain, float pan);
    void scale(float k);
};

// Deterministic noise: the same file every time the tool runs.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float white();  // -1..1
    double uniform(double lo, double hi);

private:
    uint64_t state_;
};

double noteHz(int midi);

// sin(2 pi cycles) from a table: the music runs millions of oscillator steps, and a table
// lookup is many times cheaper than std::sin at an error far below 16-bit resolution.
constexpr int kSineTableSize = 8192;
const float* sineTable();
inline float tableSine(double cycles) {
    static const float* table = sineTable();
    double x = (cycles - std::floor(cycles)) * kSineTableSize;
    int i = int(x);
    if (i >= kSineTableSize) i = 0, x = 0;  // a tiny negative input rounds up to a whole cycle
    float f = float(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Exponential decay envelope value at t seconds for a time constant tau.
double decay(double t, double tau);
// Attack-release envelope: linear rise over `attack`, exponential fall with time constant
// `release` after it.
double attackDecay(double t, double attack, double release);

// A sine whose frequency follows f(t) (integrated phase, no clicks on sweeps).
std::vector<float> sweep(double seconds, double (*freq)(double t, const void* ctx), const void* ctx,
                         double (*amp)(double t, const void* ctx));

// A bell of inharmonic partials (ratios) with their decay times.
std::vector<float> bell(double hz, double seconds, const std::vector<double>& ratios,
                        const std::vector<double>& gains, const std::vector<double>& taus);

// Two-operator FM: carrier hz, modulator at hz * ratio, index decaying with time constant.
std::vector<float> fmBell(double hz, double seconds, double ratio, double index, double indexTau,
                          double ampTau, double attack = 0.002);

// State-variable filter, run in place: mode 0 low-pass, 1 band-pass, 2 high-pass.
void svf(std::vector<float>& x, double cutoffHz, double q, int mode);
// The same with a cutoff that follows a function of time.
void svfSweep(std::vector<float>& x, double (*cutoff)(double t, const void* ctx), const void* ctx, double q,
              int mode);

// A small stereo room: parallel combs into allpasses (the classic Schroeder layout), fed the
// mono sum of the input; `mix` of wet added to the dry signal.
void reverb(Buffer& b, double roomSize, double damping, double mix);
// A feedback echo, alternating sides.
void pingPong(Buffer& b, double delaySeconds, double feedback, double mix);

// The wet parts alone, for effects sends: the room (as reverb) and the echo (as pingPong) of
// `in`, as new buffers of its length.
Buffer roomOf(const Buffer& in, double roomSize, double damping);
Buffer echoOf(const Buffer& in, double delaySeconds, double feedback);

}  // namespace synth

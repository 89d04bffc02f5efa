/*
 * Generates and processes audio as float samples at kRate. sweep, bell and fmBell each return a
 * new mono vector, svf and svfSweep filter such a vector in place, and Buffer::add mixes it into a
 * stereo buffer. reverb and pingPong then work on the whole buffer, adding their wet signal to it,
 * while roomOf and echoOf leave their input alone and return just the wet part. Filter states and
 * delay lines start silent in each call, so nothing rings over from one call to the next.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

void Buffer::add(const std::vector<float>& mono, long start, float gain, float pan) {
    // Equal-power pan.
    double a = (pan + 1) * M_PI / 4;
    // The squares of the two gains sum to gain squared at any pan, so loudness holds as a sound
    // moves: pan 0 gives both sides about 0.707 of gain, pan -1 gives the left all of it.
    float gl = float(std::cos(a) * gain), gr = float(std::sin(a) * gain);
    for (size_t i = 0; i < mono.size(); ++i) {
        long j = start + long(i);
        // Samples outside the buffer are dropped, not wrapped, and the buffer never grows; a
        // negative start cuts off the head of the sound.
        if (j < 0 || j >= long(size())) continue;
        left[j] += mono[i] * gl;
        right[j] += mono[i] * gr;
    }
}

void Buffer::scale(float k) {
    for (float& v : left) v *= k;
    for (float& v : right) v *= k;
}

float Noise::white() {
    // xorshift64*: cheap, and the same on every platform.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fit a double exactly; dividing by 2^52 gives 0 to 2, then shifted to -1 to
    // 1.
    return float(double(v >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

double Noise::uniform(double lo, double hi) { return lo + (hi - lo) * (white() * 0.5 + 0.5); }

// Equal temperament around note 69 at 440 Hz: note 81 gives 880, note 57 gives 220.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

const float* sineTable() {
    static const std::vector<float> table = [] {
        // One entry more than a cycle, because tableSine reads table[i + 1] even at the last
        // index, 8191.
        std::vector<float> t(kSineTableSize + 1);
        for (int i = 0; i <= kSineTableSize; ++i) t[i] = float(std::sin(2 * M_PI * i / kSineTableSize));
        return t;
    }();
    return table.data();
}

double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

double attackDecay(double t, double attack, double release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / release);
}

std::vector<float> sweep(double seconds, double (*freq)(double, const void*), const void* ctx,
                         double (*amp)(double, const void*)) {
    size_t n = size_t(seconds * kRate);
    std::vector<float> out(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // Summing the phase keeps the wave continuous while the frequency changes; sin(2 pi f(t)
        // t) would bend the pitch wrongly.
        phase += 2 * M_PI * freq(t, ctx) / kRate;
        out[i] = float(std::sin(phase) * amp(t, ctx));
    }
    return out;
}

// Sums one decaying sine per ratio. gains and taus are indexed alongside ratios, so they need at
// least as many entries.
std::vector<float> bell(double hz, double seconds, const std::vector<double>& ratios,
                        const std::vector<double>& gains, const std::vector<double>& taus) {
    size_t n = size_t(seconds * kRate);
    std::vector<float> out(n, 0.f);
    for (size_t p = 0; p < ratios.size(); ++p) {
        double w = 2 * M_PI * hz * ratios[p] / kRate;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            // A 1 ms rise keeps the strike from clicking.
            double rise = std::min(1.0, t / 0.001);
            out[i] += float(std::sin(w * i) * gains[p] * std::exp(-t / taus[p]) * rise);
        }
    }
    return out;
}

std::vector<float> fmBell(double hz, double seconds, double ratio, double index, double indexTau,
                          double ampTau, double attack) {
    size_t n = size_t(seconds * kRate);
    std::vector<float> out(n);
    double fc = hz / kRate, fm = fc * ratio;
    // The decays step by a constant factor a sample: the same curves as exp(-t / tau).
    const double indexStep = std::exp(-1.0 / (indexTau * kRate)), ampStep = std::exp(-1.0 / (ampTau * kRate));
    // tableSine counts in cycles, so the index is converted from radians. fall stays at 1 until
    // the attack ends, so the decay starts from full level.
    double I = index / (2 * M_PI), fall = 1;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double env = t < attack ? t / attack : fall;
        if (t >= attack) fall *= ampStep;
        out[i] = float(tableSine(fc * double(i) + I * tableSine(fm * double(i))) * env);
        I *= indexStep;
    }
    // Fade the last 5 ms so a note cut at its end never clicks.
    size_t fade = std::min(n, size_t(0.005 * kRate));
    for (size_t i = 0; i < fade; ++i) out[n - 1 - i] *= float(double(i) / fade);
    return out;
}

namespace {
struct SvfState {
    double low = 0, band = 0;
};
// One filter step. The order matters: high uses the previous low and band, then low uses the band
// just updated. The q here is the damping, 1 / q of the public functions, so smaller means more
// resonant.
inline float svfStep(SvfState& s, float in, double f, double q, int mode) {
    double high = in - s.low - q * s.band;
    s.band += f * high;
    s.low += f * s.band;
    return float(mode == 0 ? s.low : mode == 1 ? s.band : high);
}
// Cutoffs above 8820 Hz act as 8820, which holds the coefficient to about 1.18; this filter form
// turns unstable when it grows too large.
double svfCoefficient(double hz) { return 2 * std::sin(M_PI * std::min(hz, kRate * 0.2) / kRate); }
}  // namespace

void svf(std::vector<float>& x, double cutoffHz, double q, int mode) {
    SvfState s;
    double f = svfCoefficient(cutoffHz), damp = 1.0 / q;
    for (float& v : x) v = svfStep(s, v, f, damp, mode);
}

void svfSweep(std::vector<float>& x, double (*cutoff)(double, const void*), const void* ctx, double q,
              int mode) {
    SvfState s;
    double damp = 1.0 / q;
    for (size_t i = 0; i < x.size(); ++i) {
        // The coefficient is recomputed for each sample while the state carries on, so the cutoff
        // moves without restarting the filter.
        double f = svfCoefficient(cutoff(double(i) / kRate, ctx));
        x[i] = svfStep(s, x[i], f, damp, mode);
    }
}

namespace {
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    float process(float in, float feedback, float damp) {
        float out = buf[pos];
        // A one-pole low-pass inside the feedback loop: the higher damp is, the faster the treble
        // dies on each pass. At 0 the loop is unfiltered.
        store = out * (1 - damp) + store * damp;
        buf[pos] = in + store * feedback;
        pos = (pos + 1) % buf.size();
        return out;
    }
};
struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    float process(float in) {
        float b = buf[pos];
        float out = -in + b;
        buf[pos] = in + b * 0.5f;
        pos = (pos + 1) % buf.size();
        return out;
    }
};
}  // namespace

Buffer roomOf(const Buffer& in, double roomSize, double damping) {
    Buffer wet(in.size());
    Buffer probe = in;
    // With a mix of 1 the probe holds dry plus wet, so subtracting the input leaves the wet part.
    reverb(probe, roomSize, damping, 1.0);
    for (size_t i = 0; i < in.size(); ++i) {
        wet.left[i] = probe.left[i] - in.left[i];
        wet.right[i] = probe.right[i] - in.right[i];
    }
    return wet;
}

Buffer echoOf(const Buffer& in, double delaySeconds, double feedback) {
    Buffer wet(in.size());
    Buffer probe = in;
    pingPong(probe, delaySeconds, feedback, 1.0);
    for (size_t i = 0; i < in.size(); ++i) {
        wet.left[i] = probe.left[i] - in.left[i];
        wet.right[i] = probe.right[i] - in.right[i];
    }
    return wet;
}

void reverb(Buffer& b, double roomSize, double damping, double mix) {
    // Comb and allpass lengths (in samples at 44.1 kHz) of the classic tuning; the right side is
    // spread by a few samples for width.
    const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[4] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        std::vector<Comb> cs(8);
        std::vector<Allpass> as(4);
        for (int i = 0; i < 8; ++i) cs[i].buf.assign(combs[i] + side * 23, 0.f);
        for (int i = 0; i < 4; ++i) as[i].buf.assign(allpasses[i] + side * 23, 0.f);
        std::vector<float>& out = side ? b.right : b.left;
        std::vector<float> wet(b.size());
        for (size_t i = 0; i < b.size(); ++i) {
            // The small factor offsets the build-up in the combs: at a feedback of 0.8 each one
            // amplifies a steady input 5 times, and eight of them 40 times, which this brings to
            // 0.6 of the summed sides.
            float in = (b.left[i] + b.right[i]) * 0.015f;
            float acc = 0;
            for (Comb& c : cs) acc += c.process(in, float(roomSize), float(damping));
            for (Allpass& a : as) acc = a.process(acc);
            wet[i] = acc;
        }
        for (size_t i = 0; i < b.size(); ++i) out[i] += float(wet[i] * mix);
    }
}

// Input enters the left line only, and each line feeds the other. A click thus returns on the left
// after d samples at mix, on the right after 2d at feedback * mix, and on the left after 3d at
// feedback squared * mix. Echoes past the end of the buffer are lost, so it needs room for the
// tail. The delay must come to at least one sample, since pos wraps at d.
void pingPong(Buffer& b, double delaySeconds, double feedback, double mix) {
    size_t d = size_t(delaySeconds * kRate);
    std::vector<float> l(d, 0.f), r(d, 0.f);
    size_t pos = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float dl = l[pos], dr = r[pos];
        float in = (b.left[i] + b.right[i]) * 0.5f;
        l[pos] = float(in + dr * feedback);
        r[pos] = float(dl * feedback);
        b.left[i] += float(dl * mix);
        b.right[i] += float(dr * mix);
        pos = (pos + 1) % d;
    }
}

}  // namespace synth

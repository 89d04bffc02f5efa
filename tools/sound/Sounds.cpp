#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Loudness.h"

namespace synth {

namespace {

Buffer mono(const std::vector<float>& x) {
    Buffer b(x.size());
    b.left = x;
    b.right = x;
    return b;
}

void addInto(std::vector<float>& dst, const std::vector<float>& src, long start, float gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        long j = start + long(i);
        if (j >= 0 && j < long(dst.size())) dst[j] += src[i] * gain;
    }
}

long at(double seconds) { return long(seconds * kRate); }

// Sets the sound's loudness, trims trailing near-silence and fades the very end, so effects end
// cleanly and stay short.
void finish(std::vector<float>& x, double lufs) {
    double now = loudness::integratedLufs(x, x, kRate);
    float k = float(std::pow(10.0, (lufs - now) / 20.0));
    for (float& v : x) v *= k;
    size_t end = x.size();
    while (end > 0 && std::fabs(x[end - 1]) < 2e-4f) --end;
    x.resize(std::max<size_t>(end, 64));
    size_t fade = std::min(x.size(), size_t(0.004 * kRate));
    for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= float(double(i) / fade);
    // A few samples of fade-in: a strike starts sharp but not with a step from silence.
    size_t rise = std::min(x.size(), size_t(16));
    for (size_t i = 0; i < rise; ++i) x[i] *= float(double(i) / rise);
}

}  // namespace

// A soft wooden tock: short, bright enough to read over the music, never harsh. The variations
// are the same block struck a little higher or lower.
Buffer makeClick(int variation) {
    const double pitch[kClickVariations] = {1.0, 0.94, 1.05};
    const double k = pitch[variation % kClickVariations];
    std::vector<float> x(at(0.09), 0.f);
    Noise noise(11 + variation);
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        double body = std::sin(2 * M_PI * 1250 * k * t) * decay(t, 0.012) +
                      0.5 * std::sin(2 * M_PI * 610 * k * t) * decay(t, 0.02);
        double tick = noise.white() * decay(t, 0.0015);
        x[i] = float((body + 0.6 * tick) * std::min(1.0, t / 0.0006));
    }
    svf(x, 5000, 0.7, 0);
    finish(x, kClickLufs);
    return mono(x);
}

// A springy upward "bwip": the pitch leaps up while the sound fades. The variations start and
// land a little higher or lower and leap a little faster or slower, with their own breath.
Buffer makeJump(int variation) {
    struct P {
        double pitch, leap;
        static double freq(double t, const void* c) {
            const P& p = *static_cast<const P*>(c);
            return p.pitch * (300 + 620 * (1 - std::exp(-t / p.leap)));
        }
        static double amp(double t, const void*) { return attackDecay(t, 0.006, 0.07); }
        static double freq2(double t, const void* c) { return 2 * freq(t, c); }
        static double amp2(double t, const void*) { return 0.25 * attackDecay(t, 0.004, 0.04); }
    };
    const P kinds[kJumpVariations] = {{1.0, 0.05}, {0.96, 0.055}, {1.04, 0.046}, {0.985, 0.043}};
    const P& p = kinds[variation % kJumpVariations];
    std::vector<float> x = sweep(0.26, P::freq, &p, P::amp);
    addInto(x, sweep(0.26, P::freq2, &p, P::amp2), 0, 1.f);
    // A breath of air under it.
    Noise noise(21 + variation);
    std::vector<float> air(x.size());
    for (size_t i = 0; i < air.size(); ++i)
        air[i] = noise.white() * float(attackDecay(double(i) / kRate, 0.02, 0.05));
    struct C {
        static double cutoff(double t, const void*) { return 900 + 5000 * std::min(1.0, t / 0.12); }
    };
    svfSweep(air, C::cutoff, nullptr, 2.0, 1);
    addInto(x, air, 0, 0.35f);
    finish(x, kJumpLufs);
    return mono(x);
}

// Links of a chain knocking together as the panel drops and settles.
Buffer makeChain() {
    std::vector<float> x(at(1.0), 0.f);
    Noise noise(31);
    double t = 0.0;
    for (int k = 0; k < 11; ++k) {
        double hz = noise.uniform(2100, 3300);
        std::vector<float> clink =
            bell(hz, 0.16, {1.0, 1.52, 2.31, 3.07}, {1.0, 0.6, 0.4, 0.25}, {0.05, 0.035, 0.022, 0.015});
        // The strike itself: a tiny burst of noise.
        for (size_t i = 0; i < std::min<size_t>(clink.size(), 200); ++i)
            clink[i] += noise.white() * float(0.5 * decay(double(i) / kRate, 0.0008));
        float gain = float(std::exp(-t * 1.6) * noise.uniform(0.55, 1.0));
        addInto(x, clink, at(t), gain);
        t += noise.uniform(0.03, 0.11) * (1 + k * 0.08);
    }
    // The rattle of the whole chain, low and short.
    std::vector<float> rattle(at(0.5));
    for (size_t i = 0; i < rattle.size(); ++i) {
        double tt = double(i) / kRate;
        rattle[i] =
            noise.white() * float(attackDecay(tt, 0.01, 0.12) * (0.6 + 0.4 * std::sin(2 * M_PI * 27 * tt)));
    }
    svf(rattle, 1800, 1.2, 1);
    addInto(x, rattle, 0, 0.25f);
    svf(x, 150, 0.7, 2);
    finish(x, kChainLufs);
    return mono(x);
}

// A sad falling wail over a soft "poof": the light of the hero goes out.
Buffer makeDie() {
    struct P {
        static double freq(double t, const void*) {
            return (520 * std::exp(-t * 1.9) + 70) * (1 + 0.025 * std::sin(2 * M_PI * 7 * t));
        }
        static double amp(double t, const void*) {
            return attackDecay(t, 0.015, 0.35) * (t < 0.9 ? 1 : std::max(0.0, 1 - (t - 0.9) / 0.2));
        }
        static double thumpF(double t, const void*) { return 40 + 70 * std::exp(-t / 0.05); }
        static double thumpA(double t, const void*) { return attackDecay(t, 0.003, 0.09); }
    };
    std::vector<float> wail = sweep(1.1, P::freq, nullptr, P::amp);
    // Odd harmonics make the wail reedy; a low-pass keeps it round.
    std::vector<float> third(wail.size());
    {
        double phase = 0;
        for (size_t i = 0; i < third.size(); ++i) {
            double t = double(i) / kRate;
            phase += 2 * M_PI * P::freq(t, nullptr) * 3 / kRate;
            third[i] = float(std::sin(phase) * P::amp(t, nullptr) * 0.3);
        }
    }
    addInto(wail, third, 0, 1.f);
    svf(wail, 2400, 0.8, 0);
    std::vector<float> x(at(1.2), 0.f);
    addInto(x, wail, at(0.05), 0.8f);
    addInto(x, sweep(0.4, P::thumpF, nullptr, P::thumpA), 0, 0.9f);
    Noise noise(41);
    std::vector<float> poof(at(0.5));
    for (size_t i = 0; i < poof.size(); ++i)
        poof[i] = noise.white() * float(attackDecay(double(i) / kRate, 0.005, 0.08));
    svf(poof, 900, 0.9, 0);
    addInto(x, poof, 0, 0.8f);
    finish(x, kDieLufs);
    return mono(x);
}

// Two quick rising chimes a fifth apart and the octave, with a sparkle: something good was
// picked up. The variations stand on other notes of D minor, near each other, so a row of
// leaves sounds like a few notes of a tune rather than one sound again and again.
Buffer makeLeafCollect(int variation) {
    const int roots[kLeafVariations] = {88, 86, 91, 84};  // E6, D6, G6, C6
    const int root = roots[variation % kLeafVariations];
    std::vector<float> x(at(0.7), 0.f);
    addInto(x, fmBell(noteHz(root), 0.6, 3.5, 1.4, 0.06, 0.16), 0, 0.6f);
    addInto(x, fmBell(noteHz(root + 7), 0.6, 3.5, 1.2, 0.06, 0.22), at(0.07), 0.55f);
    addInto(x, fmBell(noteHz(root + 12), 0.5, 2.0, 0.6, 0.05, 0.12), at(0.14), 0.3f);
    Noise noise(51 + variation);
    for (int k = 0; k < 6; ++k) {
        std::vector<float> sparkle(at(0.03));
        for (size_t i = 0; i < sparkle.size(); ++i)
            sparkle[i] = noise.white() * float(decay(double(i) / kRate, 0.004));
        svf(sparkle, 9000, 3, 1);
        addInto(x, sparkle, at(0.05 + k * 0.045), 0.25f * float(std::exp(-k * 0.3)));
    }
    Buffer b = mono(x);
    reverb(b, 0.7, 0.4, 0.35);
    std::vector<float> m = b.left;
    finish(m, kLeafLufs);
    return mono(m);
}

}  // namespace synth

#include "Sounds.h"

#include <algorithm>
#include <cmath>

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

// Trims trailing near-silence and fades the very end, so effects end cleanly and stay short.
void finish(std::vector<float>& x, float peak) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    if (p > 0)
        for (float& v : x) v *= peak / p;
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

// A soft wooden tock: short, bright enough to read over the music, never harsh.
Buffer makeClick() {
    std::vector<float> x(at(0.09), 0.f);
    Noise noise(11);
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        double body = std::sin(2 * M_PI * 1250 * t) * decay(t, 0.012) +
                      0.5 * std::sin(2 * M_PI * 610 * t) * decay(t, 0.02);
        double tick = noise.white() * decay(t, 0.0015);
        x[i] = float((body + 0.6 * tick) * std::min(1.0, t / 0.0006));
    }
    svf(x, 5000, 0.7, 0);
    finish(x, 0.7f);
    return mono(x);
}

// A springy upward "bwip": the pitch leaps up while the sound fades.
Buffer makeJump() {
    struct P {
        static double freq(double t, const void*) { return 300 + 620 * (1 - std::exp(-t / 0.05)); }
        static double amp(double t, const void*) { return attackDecay(t, 0.006, 0.07); }
        static double freq2(double t, const void*) { return 2 * freq(t, nullptr); }
        static double amp2(double t, const void*) { return 0.25 * attackDecay(t, 0.004, 0.04); }
    };
    std::vector<float> x = sweep(0.26, P::freq, nullptr, P::amp);
    addInto(x, sweep(0.26, P::freq2, nullptr, P::amp2), 0, 1.f);
    // A breath of air under it.
    Noise noise(21);
    std::vector<float> air(x.size());
    for (size_t i = 0; i < air.size(); ++i)
        air[i] = noise.white() * float(attackDecay(double(i) / kRate, 0.02, 0.05));
    struct C {
        static double cutoff(double t, const void*) { return 900 + 5000 * std::min(1.0, t / 0.12); }
    };
    svfSweep(air, C::cutoff, nullptr, 2.0, 1);
    addInto(x, air, 0, 0.35f);
    finish(x, 0.75f);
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
    finish(x, 0.7f);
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
    finish(x, 0.8f);
    return mono(x);
}

// Two quick rising chimes with a sparkle: something good was picked up.
Buffer makeLeafCollect() {
    std::vector<float> x(at(0.7), 0.f);
    addInto(x, fmBell(noteHz(88), 0.6, 3.5, 1.4, 0.06, 0.16), 0, 0.6f);          // E6
    addInto(x, fmBell(noteHz(95), 0.6, 3.5, 1.2, 0.06, 0.22), at(0.07), 0.55f);  // B6
    addInto(x, fmBell(noteHz(100), 0.5, 2.0, 0.6, 0.05, 0.12), at(0.14), 0.3f);  // E7
    Noise noise(51);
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
    finish(m, 0.7f);
    return mono(m);
}

// The ambient loop of the cave: slow minor chords, a low drone, a few bell notes with echoes,
// water dripping and moving air. Everything is laid out on a circle of kLoopSeconds: notes
// that ring past the end are folded back onto the start, and the echo and the room are run
// over two periods and the second kept, so the loop repeats without a seam.
Buffer makeBackground() {
    const size_t L = size_t(kLoopSeconds * kRate);
    const size_t tail = size_t(14.0 * kRate);
    Buffer dry(L + tail);
    Noise noise(61);
    // Start times on the circle: a note that starts before 0 starts near the end instead.
    auto place = [&](double t) { return at(t < 0 ? t + kLoopSeconds : t); };

    // Am(add9) - Fmaj7 - Dm9 - Esus4/E, 8 seconds each.
    const int chords[4][4] = {{57, 60, 64, 71}, {53, 57, 64, 67}, {50, 57, 60, 64}, {52, 57, 59, 64}};
    const int roots[4] = {45, 41, 38, 40};
    for (int c = 0; c < 4; ++c) {
        double start = c * 8.0;
        for (int v = 0; v < 4; ++v) {
            std::vector<float> voice = padVoice(noteHz(chords[c][v]), 2.5, 4.5, 4.0, noise);
            svf(voice, 1400 + v * 250, 0.7, 0);
            dry.add(voice, place(start - 0.6 + v * 0.12), 0.11f, -0.5f + v * 0.33f);
        }
        // The drone under each chord: a sine and its octave, breathing slowly.
        std::vector<float> drone(at(11.0));
        for (size_t i = 0; i < drone.size(); ++i) {
            double t = double(i) / kRate;
            double env = std::sin(M_PI * std::min(1.0, t / 11.0));
            double f = noteHz(roots[c]);
            drone[i] = float((std::sin(2 * M_PI * f * t) + 0.35 * std::sin(4 * M_PI * f * t)) * env * env);
        }
        dry.add(drone, place(start - 1.5), 0.16f, 0.f);
    }

    // A sparse bell melody on the A minor pentatonic.
    const struct {
        double t;
        int note;
        float gain;
    } melody[] = {{1.0, 76, 0.5f},   {2.5, 79, 0.35f},  {4.0, 81, 0.45f},  {6.5, 74, 0.35f},
                  {9.0, 77, 0.45f},  {10.5, 76, 0.3f},  {12.0, 72, 0.4f},  {14.5, 69, 0.35f},
                  {17.0, 74, 0.45f}, {18.5, 77, 0.35f}, {20.0, 81, 0.4f},  {22.5, 79, 0.3f},
                  {25.0, 76, 0.45f}, {26.5, 71, 0.35f}, {28.0, 72, 0.35f}, {30.5, 64, 0.3f}};
    for (const auto& m : melody) {
        std::vector<float> note = fmBell(noteHz(m.note), 3.5, 1.0 + 2.5, 1.8, 0.25, 0.9, 0.004);
        dry.add(note, at(m.t), m.gain * 0.32f, float(noise.uniform(-0.5, 0.5)));
    }

    // Water drops in the distance.
    for (int k = 0; k < 9; ++k) {
        double t0 = noise.uniform(0.2, kLoopSeconds - 0.2);
        double f0 = noise.uniform(1500, 2600);
        std::vector<float> drop(at(0.18));
        double phase = 0;
        for (size_t i = 0; i < drop.size(); ++i) {
            double t = double(i) / kRate;
            phase += 2 * M_PI * f0 * (1 + 0.9 * std::exp(-t / 0.012)) / kRate;
            drop[i] = float(std::sin(phase) * attackDecay(t, 0.001, 0.03));
        }
        dry.add(drop, at(t0), 0.09f, float(noise.uniform(-0.8, 0.8)));
    }

    // Air moving through the cave: band-passed noise in overlapping sine-windowed gusts,
    // whose powers add up to a constant.
    const double gust = 4.0;
    for (int k = 0; k < int(kLoopSeconds / (gust / 2)); ++k) {
        std::vector<float> g(at(gust));
        for (float& v : g) v = noise.white();
        svf(g, noise.uniform(300, 600), 3.0, 1);
        for (size_t i = 0; i < g.size(); ++i) g[i] *= float(std::sin(M_PI * double(i) / g.size()));
        dry.add(g, at(k * gust / 2), 0.05f, float(noise.uniform(-0.6, 0.6)));
    }

    // Fold everything that rang past the end onto the start: an exactly periodic signal.
    for (size_t i = 0; i < tail; ++i) {
        dry.left[i % L] += dry.left[L + i];
        dry.right[i % L] += dry.right[L + i];
    }
    dry.resize(L);

    // Echo and room over two periods; the second period is the steady state of the loop.
    Buffer twice(2 * L);
    for (size_t i = 0; i < 2 * L; ++i) {
        twice.left[i] = dry.left[i % L];
        twice.right[i] = dry.right[i % L];
    }
    pingPong(twice, 0.75, 0.45, 0.3);
    reverb(twice, 0.88, 0.35, 0.9);
    Buffer out(L);
    for (size_t i = 0; i < L; ++i) {
        out.left[i] = twice.left[L + i];
        out.right[i] = twice.right[L + i];
    }
    out.normalize(0.8f);
    return out;
}

}  // namespace synth

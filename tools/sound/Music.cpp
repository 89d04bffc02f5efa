// The music: "Cave Loop" (the about screen credits it), a slow piece in D minor at 72 beats a
// minute, 48 bars of 4/4 (160 s) in six sections of 8 bars that the loop runs through in order:
//
//   bars  0- 7  Hollow   a D drone, air and water drops; pads fade in over the pedal, a halo of
//                        high sines, a few far bells
//   bars  8-15  Lanterns the theme on bells over Dm9 Bbmaj7 Gm9 Asus4-A, plucked bass
//   bars 16-23  Roots    the flute's slower tune over Bbmaj7 Cadd9 Dm9 Ebmaj7, a wooden mallet
//                        ostinato in eighths, a soft heartbeat
//   bars 24-31  Glow     the peak: a chord a bar, the bells an octave up with the flute under
//                        them, mallets, kick and shaker, brighter pads and the halo
//   bars 32-39  Deep     no beat: dark pads, a falling celesta line with long echoes, drops
//   bars 40-47  Return   the theme again with a new answer and a higher climb, the ostinato an
//                        octave up; beat and ostinato stop in the last two bars, so the A major
//                        chord at the end leads quietly into the D minor pedal of the start
//
// Everything is laid out on a circle of kLoopSeconds: notes that ring past the end are folded
// back onto the start, the drone's frequencies are whole cycles of the loop, and the echo, the
// room and the limiter are run over the loop's last seconds and then the loop, keeping the
// loop, so the signal is periodic and the last sample leads into the first.

#include <algorithm>
#include <cmath>

#include "Loudness.h"
#include "Sounds.h"

namespace synth {

namespace {

constexpr double kBpm = 72;
constexpr int kSectionBars = 8;
constexpr int kSections = 6;
enum Section { Hollow, Lanterns, Roots, Glow, Deep, Return };

double beats(double b) { return b * 60.0 / kBpm; }
double bars(double b) { return beats(4 * b); }
static_assert(kSections * kSectionBars * 4 * 60 / kBpm == kLoopSeconds, "the sections fill the loop");

size_t frames(double seconds) { return size_t(std::llround(seconds * kRate)); }

// A single-cycle wave of harmonic partials, read with linear interpolation.
class Wave {
public:
    explicit Wave(const std::vector<double>& gains) : table_(kSize + 1, 0.f) {
        for (int i = 0; i <= kSize; ++i) {
            double v = 0;
            for (size_t k = 0; k < gains.size(); ++k)
                v += gains[k] * std::sin(2 * M_PI * (k + 1) * i / kSize);
            table_[i] = float(v);
        }
    }
    float at(double cycles) const {
        double x = (cycles - std::floor(cycles)) * kSize;
        int i = std::min(int(x), kSize - 1);
        float f = float(x - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr int kSize = 4096;
    std::vector<float> table_;
};

// Raised-cosine rise over `attack`, hold, raised-cosine fall over the last `release` seconds.
double swell(double t, double total, double attack, double release) {
    if (t < 0 || t > total) return 0;
    // cos(pi x) as a quarter-cycle-shifted table sine: pads and halos spend millions of samples here.
    if (t < attack) return 0.5 - 0.5 * tableSine(0.5 * t / attack + 0.25);
    if (t > total - release) return 0.5 + 0.5 * tableSine(0.5 * (t - (total - release)) / release + 0.25);
    return 1;
}

// A value per section, eased over the first bar of each section from the one before (the first
// section eases from the last: the loop is a circle).
double sectionLevel(const double (&v)[kSections], double t) {
    double length = bars(kSectionBars);
    t = std::fmod(t, kLoopSeconds);
    int s = std::min(int(t / length), kSections - 1);
    double within = t - s * length;
    double before = v[(s + kSections - 1) % kSections];
    if (within >= bars(1)) return v[s];
    double k = 0.5 - 0.5 * std::cos(M_PI * within / bars(1));
    return before + (v[s] - before) * k;
}

int sectionAt(double bar) { return std::min(int(bar) / kSectionBars, kSections - 1); }

// The song's three buses: dry, what goes to the echo, what goes to the room.
struct Song {
    size_t length;
    Buffer dry, echo, room;
    Song(size_t loop, size_t tail) : length(loop), dry(loop + tail), echo(loop + tail), room(loop + tail) {}
    void put(const std::vector<float>& x, double seconds, float gain, float pan, float echoSend,
             float roomSend) {
        double t = std::fmod(seconds + kLoopSeconds, kLoopSeconds);
        long at = long(frames(t));
        dry.add(x, at, gain, pan);
        if (echoSend > 0) echo.add(x, at, gain * echoSend, pan);
        if (roomSend > 0) room.add(x, at, gain * roomSend, pan);
    }
};

// --- Voices -------------------------------------------------------------------------------

// A warm pad: two detuned stacks of a saw's first partials, rolled off, low-passed.
std::vector<float> pad(int midi, double seconds, double attack, double release, double cutoff, Noise& noise) {
    static const Wave warm({1.0, 0.42, 0.2, 0.11, 0.065, 0.04});
    std::vector<float> out(frames(seconds), 0.f);
    const double hz = noteHz(midi);
    for (double detune : {-0.0042, 0.0047}) {
        double inc = hz * (1 + detune) / kRate, phase = noise.uniform(0, 1);
        for (size_t i = 0; i < out.size(); ++i) out[i] += warm.at(phase + inc * double(i)) * 0.5f;
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= float(swell(double(i) / kRate, seconds, attack, release));
    svf(out, cutoff, 0.7, 0);
    return out;
}

// The lead bell: a celesta-like FM tone with a glassy inharmonic shimmer on top.
std::vector<float> bellTone(int midi, double ring) {
    double hz = noteHz(midi);
    std::vector<float> out = fmBell(hz, ring, 4.0, 1.3, 0.15, ring * 0.28, 0.004);
    std::vector<float> glass = fmBell(hz, ring * 0.6, 3.5, 1.6, 0.2, ring * 0.12, 0.006);
    for (size_t i = 0; i < glass.size(); ++i) out[i] += 0.3f * glass[i];
    svf(out, 5200, 0.7, 0);
    return out;
}

// A soft flute: a near-sine with a little second and third harmonic, a vibrato that grows in,
// and breath noise around the note.
std::vector<float> flute(int midi, double seconds, Noise& noise) {
    static const Wave body({1.0, 0.2, 0.07});
    const double hz = noteHz(midi), release = 0.3;
    std::vector<float> out(frames(seconds + release), 0.f), breath(out.size());
    double phase = noise.uniform(0, 1);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double vibrato = 0.0045 * std::sin(2 * M_PI * 5.1 * t) * std::min(1.0, t / 0.6);
        phase += hz * (1 + vibrato) / kRate;
        double env = swell(t, seconds + release, 0.12, release) * (1 - 0.12 * std::min(1.0, t / seconds));
        out[i] = float(body.at(phase) * env);
        breath[i] = noise.white() * float(env * 0.06 + 0.12 * attackDecay(t, 0.01, 0.05));
    }
    svf(breath, hz * 2, 3.0, 1);
    for (size_t i = 0; i < out.size(); ++i) out[i] += breath[i];
    svf(out, 3200, 0.7, 0);
    return out;
}

// A wooden mallet: the fundamental and the bar's bright inharmonic overtones dying fast.
std::vector<float> mallet(int midi) {
    const double hz = noteHz(midi);
    std::vector<float> out(frames(1.0));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double v = tableSine(hz * t) * decay(t, 0.32) + 0.22 * tableSine(3.93 * hz * t) * decay(t, 0.05) +
                   0.07 * tableSine(9.2 * hz * t) * decay(t, 0.015);
        out[i] = float(v * std::min(1.0, t / 0.0015));
    }
    size_t fade = frames(0.01);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(double(i) / fade);
    return out;
}

// A plucked bass, round and low-passed.
std::vector<float> bass(int midi, double seconds) {
    const double hz = noteHz(midi);
    std::vector<float> out(frames(seconds + 0.25));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double v = tableSine(hz * t) + 0.35 * tableSine(2 * hz * t) * decay(t, 0.35) +
                   0.12 * tableSine(3 * hz * t) * decay(t, 0.15);
        out[i] = float(v * attackDecay(t, 0.006, 1.0) * swell(t, seconds + 0.25, 0.001, 0.25));
    }
    svf(out, 900, 0.7, 0);
    return out;
}

// A soft low thump, the heart of the cave.
std::vector<float> kick() {
    struct K {
        static double freq(double t, const void*) { return 46 + 52 * std::exp(-t / 0.035); }
        static double amp(double t, const void*) { return attackDecay(t, 0.003, 0.15); }
    };
    std::vector<float> out = sweep(0.6, K::freq, nullptr, K::amp);
    size_t fade = frames(0.01);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(double(i) / fade);
    return out;
}

std::vector<float> shaker(Noise& noise) {
    std::vector<float> out(frames(0.12));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = noise.white() * float(attackDecay(double(i) / kRate, 0.004, 0.022));
    svf(out, 7000, 0.8, 2);
    return out;
}

std::vector<float> drip(Noise& noise) {
    double f0 = noise.uniform(1300, 2500);
    std::vector<float> out(frames(0.18));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        phase += f0 * (1 + 0.9 * std::exp(-t / 0.012)) / kRate;
        out[i] = float(tableSine(phase) * attackDecay(t, 0.001, 0.03));
    }
    return out;
}

// A halo of high sines with a slow tremolo: the glow of the cave.
std::vector<float> halo(int midi, double seconds, Noise& noise) {
    const double hz = noteHz(midi), rate = noise.uniform(0.15, 0.35), offset = noise.uniform(0, 1);
    std::vector<float> out(frames(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double tremolo = 0.7 + 0.3 * tableSine(rate * t + offset);
        out[i] = float((tableSine(hz * t) + 0.2 * tableSine(2.003 * hz * t)) * tremolo *
                       swell(t, seconds, seconds * 0.4, seconds * 0.45));
    }
    return out;
}

// A look-ahead peak limiter over the loop as a circle: the gain ramps down over the 5 ms before
// a peak and recovers over about 150 ms after it, so the few downbeats where kick, bass and
// bells meet stay under `ceiling` without a click and without touching the rest.
void limit(Buffer& b, float ceiling) {
    const size_t L = b.size(), ahead = frames(0.005);
    std::vector<float> ramp(L, 1.f);
    for (size_t j = 0; j < L; ++j) {
        float p = std::max(std::fabs(b.left[j]), std::fabs(b.right[j]));
        if (p <= ceiling) continue;
        float need = ceiling / p;
        for (size_t k = 0; k <= ahead; ++k) {
            size_t i = (j + L - k) % L;
            ramp[i] = std::min(ramp[i], need + (1 - need) * float(k) / float(ahead));
        }
    }
    const double recover = 1 - std::exp(-1.0 / (0.15 * kRate));
    double g = 1;
    for (size_t n = 0; n < 2 * L; ++n) {  // the first round settles the gain the loop ends with
        size_t i = n % L;
        g = std::min<double>(ramp[i], g + (1 - g) * recover);
        if (n >= L) {
            b.left[i] *= float(g);
            b.right[i] *= float(g);
        }
    }
}

// --- The score ----------------------------------------------------------------------------

struct Chord {
    double bar, bars;
    int bass;
    int pad[4];
};

const Chord kChords[] = {
    // Hollow: over the D pedal
    {0, 2, 38, {53, 57, 60, 64}},  // Dm9
    {2, 2, 38, {53, 58, 62, 69}},  // Bbmaj7/D
    {4, 2, 38, {55, 58, 62, 65}},  // Gm7/D
    {6, 2, 38, {52, 57, 62, 64}},  // Asus4/D
    // Lanterns
    {8, 2, 38, {53, 57, 60, 64}},   // Dm9
    {10, 2, 46, {53, 57, 62, 65}},  // Bbmaj7
    {12, 2, 43, {53, 58, 62, 69}},  // Gm9
    {14, 1, 45, {52, 57, 62, 64}},  // Asus4
    {15, 1, 45, {52, 57, 61, 64}},  // A
    // Roots
    {16, 2, 46, {53, 57, 62, 65}},  // Bbmaj7
    {18, 2, 48, {52, 55, 60, 62}},  // Cadd9
    {20, 2, 38, {53, 57, 60, 64}},  // Dm9
    {22, 2, 39, {55, 58, 62, 69}},  // Ebmaj7#11
    // Glow: a chord a bar
    {24, 1, 38, {53, 57, 60, 64}},  // Dm9
    {25, 1, 46, {53, 57, 62, 65}},  // Bbmaj7
    {26, 1, 41, {53, 57, 60, 64}},  // Fmaj7
    {27, 1, 48, {52, 55, 60, 62}},  // Cadd9
    {28, 1, 43, {53, 58, 62, 69}},  // Gm9
    {29, 1, 46, {53, 57, 62, 65}},  // Bbmaj7
    {30, 1, 39, {55, 58, 62, 69}},  // Ebmaj7#11
    {31, 1, 45, {52, 57, 61, 64}},  // A
    // Deep
    {32, 2, 43, {53, 58, 62, 69}},  // Gm9
    {34, 2, 38, {53, 57, 60, 64}},  // Dm9
    {36, 2, 39, {55, 58, 62, 69}},  // Ebmaj7#11
    {38, 2, 45, {52, 57, 62, 64}},  // Asus4
    // Return
    {40, 2, 38, {53, 57, 60, 64}},  // Dm9
    {42, 2, 46, {53, 57, 62, 65}},  // Bbmaj7
    {44, 2, 43, {53, 58, 62, 69}},  // Gm9
    {46, 1, 45, {52, 57, 62, 64}},  // Asus4
    {47, 1, 45, {52, 57, 61, 64}},  // A
};

enum Voice { Bell, Flute, Celesta };
struct Note {
    double bar, beat, beats;
    int midi;
    float velocity;
    Voice voice;
};

const Note kTune[] = {
    // Hollow: far bells
    {4, 0, 2, 81, .35f, Bell},
    {5, 2, 2, 79, .3f, Bell},
    {6, 0, 3, 76, .35f, Bell},
    {7, 1, 3, 74, .3f, Bell},
    // Lanterns: the theme
    {8, 0, 2, 81, .8f, Bell},
    {8, 2, 1, 79, .55f, Bell},
    {8, 3, 1, 77, .6f, Bell},
    {9, 0, 3, 76, .75f, Bell},
    {9, 3.5, .5, 74, .5f, Bell},
    {10, 0, 1.5, 77, .7f, Bell},
    {10, 1.5, 1, 74, .55f, Bell},
    {10, 2.5, .5, 77, .5f, Bell},
    {10, 3, 1, 81, .65f, Bell},
    {11, 0, 3, 84, .8f, Bell},
    {11, 3, 1, 81, .55f, Bell},
    {12, 0, 2, 82, .75f, Bell},
    {12, 2, 1, 81, .55f, Bell},
    {12, 3, 1, 79, .55f, Bell},
    {13, 0, 3, 74, .7f, Bell},
    {13, 3, 1, 77, .5f, Bell},
    {14, 0, 2, 76, .7f, Bell},
    {14, 2, 2, 74, .6f, Bell},
    {15, 0, 2, 73, .7f, Bell},
    {15, 2, 2, 76, .6f, Bell},
    // Roots: the flute, with two bell answers
    {16, 0, 4, 74, .7f, Flute},
    {17, 0, 2, 72, .6f, Flute},
    {17, 2, 2, 69, .6f, Flute},
    {18, 0, 3, 67, .65f, Flute},
    {18, 3, 1, 69, .55f, Flute},
    {19, 0, 4, 74, .7f, Flute},
    {19, 2.5, 1, 81, .35f, Bell},
    {20, 0, 2, 77, .7f, Flute},
    {20, 2, 2, 76, .6f, Flute},
    {21, 0, 3, 74, .65f, Flute},
    {21, 3, 1, 72, .5f, Flute},
    {22, 0, 2, 70, .6f, Flute},
    {22, 2, 2, 74, .6f, Flute},
    {23, 0, 4, 69, .65f, Flute},
    {23, 2.5, 1, 76, .35f, Bell},
    // Glow: the bells an octave up, the flute under them
    {24, 0, 1, 81, .8f, Bell},
    {24, 1, 2, 86, .85f, Bell},
    {24, 3, 1, 84, .6f, Bell},
    {25, 0, 1.5, 81, .75f, Bell},
    {25, 1.5, 1.5, 77, .6f, Bell},
    {25, 3, 1, 74, .55f, Bell},
    {26, 0, 2, 84, .8f, Bell},
    {26, 2, 1, 81, .6f, Bell},
    {26, 3, 1, 79, .55f, Bell},
    {27, 0, 1, 79, .7f, Bell},
    {27, 1, 2, 76, .6f, Bell},
    {27, 3, 1, 74, .5f, Bell},
    {28, 0, 1, 74, .65f, Bell},
    {28, 1, 1, 77, .65f, Bell},
    {28, 2, 2, 82, .8f, Bell},
    {29, 0, 2, 81, .75f, Bell},
    {29, 2, 1, 77, .6f, Bell},
    {29, 3, 1, 86, .7f, Bell},
    {30, 0, 2, 86, .8f, Bell},
    {30, 2, 1, 82, .6f, Bell},
    {30, 3, 1, 79, .55f, Bell},
    {31, 0, 2, 81, .75f, Bell},
    {31, 2, 2, 85, .7f, Bell},
    {24, 0, 4, 69, .45f, Flute},
    {25, 0, 4, 70, .45f, Flute},
    {26, 0, 4, 69, .45f, Flute},
    {27, 0, 4, 67, .45f, Flute},
    {28, 0, 4, 70, .45f, Flute},
    {29, 0, 4, 74, .45f, Flute},
    {30, 0, 4, 70, .45f, Flute},
    {31, 0, 2, 69, .45f, Flute},
    {31, 2, 2, 73, .45f, Flute},
    // Deep: a falling celesta line
    {32, 0, 1.5, 86, .55f, Celesta},
    {32, 1.5, 1.5, 82, .5f, Celesta},
    {32, 3, 2, 81, .5f, Celesta},
    {33, 2, 2, 79, .45f, Celesta},
    {34, 0, 1.5, 81, .55f, Celesta},
    {34, 1.5, 1.5, 77, .5f, Celesta},
    {34, 3, 2, 76, .5f, Celesta},
    {35, 2, 2, 74, .45f, Celesta},
    {36, 0, 1.5, 79, .55f, Celesta},
    {36, 1.5, 1.5, 82, .5f, Celesta},
    {36, 3, 2, 86, .55f, Celesta},
    {37, 1, 3, 81, .5f, Celesta},
    {38, 0, 1.5, 76, .5f, Celesta},
    {38, 1.5, 1.5, 74, .45f, Celesta},
    {38, 3, 1, 69, .45f, Celesta},
    {39, 2, 2, 76, .4f, Celesta},
    // Return: the theme with a new answer and a higher climb
    {40, 0, 2, 81, .8f, Bell},
    {40, 2, 1, 79, .55f, Bell},
    {40, 3, 1, 77, .6f, Bell},
    {41, 0, 2, 76, .7f, Bell},
    {41, 2, 1, 77, .55f, Bell},
    {41, 3, 1, 79, .55f, Bell},
    {42, 0, 1.5, 77, .7f, Bell},
    {42, 1.5, 1, 74, .55f, Bell},
    {42, 2.5, .5, 77, .5f, Bell},
    {42, 3, 1, 81, .65f, Bell},
    {43, 0, 3, 86, .8f, Bell},
    {43, 3, 1, 84, .55f, Bell},
    {44, 0, 2, 82, .75f, Bell},
    {44, 2, 1, 81, .55f, Bell},
    {44, 3, 1, 79, .55f, Bell},
    {45, 0, 2, 77, .7f, Bell},
    {45, 2, 1, 76, .55f, Bell},
    {45, 3, 1, 74, .55f, Bell},
    {46, 0, 4, 76, .6f, Bell},
    {47, 0, 3, 73, .5f, Bell},
    {44, 0, 2, 70, .4f, Flute},
    {44, 2, 2, 69, .4f, Flute},
    {45, 0, 4, 65, .4f, Flute},
    {46, 0, 4, 64, .35f, Flute},
};

// Levels per section: Hollow, Lanterns, Roots, Glow, Deep, Return.
const double kPadGain[kSections] = {0.75, 0.9, 0.8, 1.0, 0.85, 0.95};
const double kPadCutoff[kSections] = {650, 1100, 1300, 2100, 600, 1400};
const double kDroneGain[kSections] = {1.0, 0.65, 0.55, 0.5, 1.0, 0.6};
const double kAirGain[kSections] = {1.0, 0.6, 0.5, 0.45, 1.0, 0.6};
const double kHaloGain[kSections] = {0.7, 0, 0, 0.8, 0.7, 0};
const int kDrops[kSections] = {6, 3, 3, 2, 8, 3};

}  // namespace

Buffer makeBackground() {
    const size_t L = frames(kLoopSeconds);
    Song song(L, frames(12.0));
    Noise noise(61);

    // Pads, and the halo over them where the cave glows.
    for (const Chord& c : kChords) {
        int section = sectionAt(c.bar);
        double start = bars(c.bar) - 0.3, attack = c.bars >= 2 ? 1.4 : 0.7;
        if (section == Hollow) attack = 3.0;
        double seconds = bars(c.bars) + 0.3 + 2.0;
        // Under the pads, off the pedal, the chord's root an octave above the bass.
        if (section != Hollow) {
            std::vector<float> root = pad(c.bass + 12, seconds, attack, 2.0, kPadCutoff[section], noise);
            song.put(root, start, float(0.05 * kPadGain[section]), 0.f, 0, 0.3f);
        }
        for (int v = 0; v < 4; ++v) {
            std::vector<float> voice =
                pad(c.pad[v], seconds, attack, 2.0, kPadCutoff[section] + v * 150, noise);
            song.put(voice, start + v * 0.06, float(0.085 * kPadGain[section]), -0.5f + v * 0.33f, 0, 0.35f);
            if (kHaloGain[section] > 0 && (c.bars >= 2 || v % 2 == 0)) {
                std::vector<float> h = halo(c.pad[v] + 24, bars(std::max(c.bars, 2.0)) + 1.5, noise);
                song.put(h, start, float(0.012 * kHaloGain[section]), float(noise.uniform(-0.7, 0.7)), 0.3f,
                         0.6f);
            }
        }
        // Plucked bass where there is a beat: on one and on the "and" of three.
        if (section == Lanterns || section == Roots || section == Glow || section == Return) {
            for (int b = 0; b < int(c.bars); ++b) {
                double bar = c.bar + b;
                song.put(bass(c.bass, beats(1.5)), bars(bar), 0.12f, 0.f, 0, 0.1f);
                if (!(section == Return && bar >= 47))
                    song.put(bass(c.bass, beats(1)), bars(bar) + beats(2.5), 0.09f, 0.f, 0, 0.1f);
                if (section == Glow)
                    song.put(bass(c.bass + 12, beats(0.5)), bars(bar) + beats(1.5), 0.08f, 0.f, 0, 0.1f);
            }
        }
        // The mallet ostinato, in eighths over the chord's notes.
        bool ostinato = section == Roots || section == Glow || (section == Return && c.bar < 46);
        if (ostinato) {
            static const int kRoots[8] = {0, 1, 2, 3, 1, 2, 3, 2};
            static const int kGlow[8] = {0, 1, 2, 3, 4, 3, 2, 1};
            int shift = section == Return ? 24 : 12;
            for (int b = 0; b < int(c.bars); ++b)
                for (int e = 0; e < 8; ++e) {
                    int index = section == Glow ? kGlow[e] : kRoots[e];
                    int midi = (index == 4 ? c.pad[0] + 12 : c.pad[index]) + shift;
                    float vel = e == 0 ? 1.f : e == 4 ? 0.85f : 0.65f;
                    if (section == Return) vel *= 0.6f;
                    song.put(mallet(midi), bars(c.bar + b) + beats(e * 0.5), 0.075f * vel,
                             e % 2 ? 0.35f : -0.15f, 0.2f, 0.3f);
                }
        }
    }

    // The tune.
    for (const Note& n : kTune) {
        double t = bars(n.bar) + beats(n.beat);
        float pan = float(noise.uniform(-0.3, 0.3));
        switch (n.voice) {
            case Bell:
                song.put(bellTone(n.midi, 3.2), t, 0.2f * n.velocity, pan, 0.3f, 0.45f);
                break;
            case Celesta:
                song.put(bellTone(n.midi, 4.0), t, 0.2f * n.velocity, pan, 0.65f, 0.6f);
                break;
            case Flute:
                song.put(flute(n.midi, beats(n.beats) * 0.95, noise), t, 0.17f * n.velocity, -0.2f, 0.12f,
                         0.4f);
                break;
        }
    }

    // The beat: a heartbeat in Roots, one and three in Glow, one in Return (not its last two
    // bars), eighths of shaker in Glow.
    const std::vector<float> thump = kick();
    for (int bar = 0; bar < kSections * kSectionBars; ++bar) {
        int section = sectionAt(bar);
        double t = bars(bar);
        if (section == Roots || section == Glow) {
            song.put(thump, t, 0.16f, 0.f, 0, 0.05f);
            song.put(thump, t + beats(0.35), 0.09f, 0.f, 0, 0.05f);
        }
        if (section == Glow) song.put(thump, t + beats(2), 0.13f, 0.f, 0, 0.05f);
        if (section == Return && bar < 46) song.put(thump, t, 0.13f, 0.f, 0, 0.05f);
        if (section == Glow)
            for (int e = 0; e < 8; ++e)
                song.put(shaker(noise), t + beats(e * 0.5), e % 2 ? 0.05f : 0.03f, 0.4f, 0, 0.2f);
    }

    // Water drops, more of them where the music is quiet.
    for (int s = 0; s < kSections; ++s)
        for (int k = 0; k < kDrops[s]; ++k) {
            double t = bars(s * kSectionBars) + noise.uniform(0.2, bars(kSectionBars) - 0.2);
            // The pan before the drop, in statements of their own: as arguments of one call,
            // which draws from the noise first would be the compiler's choice.
            const float pan = float(noise.uniform(-0.8, 0.8));
            song.put(drip(noise), t, 0.06f, pan, 0.3f, 0.7f);
        }

    // Air moving through the cave: band-passed noise in overlapping sine-windowed gusts.
    const double gust = 4.0;
    for (int k = 0; k < int(kLoopSeconds / (gust / 2)); ++k) {
        std::vector<float> g(frames(gust));
        for (float& v : g) v = noise.white();
        svf(g, noise.uniform(300, 600), 3.0, 1);
        double t0 = k * gust / 2;
        for (size_t i = 0; i < g.size(); ++i)
            g[i] *=
                float(std::sin(M_PI * double(i) / g.size()) * sectionLevel(kAirGain, t0 + double(i) / kRate));
        song.put(g, t0, 0.04f, float(noise.uniform(-0.6, 0.6)), 0, 0.2f);
    }

    // Fold everything that rang past the end onto the start.
    for (Buffer* b : {&song.dry, &song.echo, &song.room}) {
        for (size_t i = L; i < b->size(); ++i) {
            b->left[i % L] += b->left[i];
            b->right[i % L] += b->right[i];
        }
        b->resize(L);
    }

    // The drone: D2, A2 and D3, each tuned to a whole number of cycles in the loop, breathing
    // every two bars, louder where the music is sparse. It steps back under the Eb chords,
    // whose low Eb would beat against its D.
    std::vector<float> under(L, 1.f);
    for (const Chord& c : kChords) {
        if (c.bass != 39) continue;
        double from = bars(c.bar), to = bars(c.bar + c.bars), edge = 0.5;
        for (size_t i = frames(from - edge); i < frames(to + edge) && i < L; ++i) {
            double t = double(i) / kRate;
            double k = std::min({1.0, (t - (from - edge)) / edge, ((to + edge) - t) / edge});
            under[i] = float(1 - 0.75 * (0.5 - 0.5 * std::cos(M_PI * k)));
        }
    }
    for (double hz : {noteHz(38), noteHz(45), noteHz(50)}) {
        double f = std::round(hz * kLoopSeconds) / kLoopSeconds;
        float g = hz < 100 ? 0.06f : hz < 120 ? 0.035f : 0.02f;
        for (size_t i = 0; i < L; ++i) {
            double t = double(i) / kRate;
            double breath = 0.8 + 0.2 * tableSine(t / bars(2));
            float v = float(tableSine(f * t) * breath * sectionLevel(kDroneGain, t)) * g * under[i];
            song.dry.left[i] += v;
            song.dry.right[i] += v;
            song.room.left[i] += 0.2f * v;
            song.room.right[i] += 0.2f * v;
        }
    }

    // Echo and room: run over the loop's last seconds and then the loop, keeping the loop; what
    // the first run leaves in the delay lines is the steady state the loop comes round to.
    const size_t warm = frames(20.0);
    auto circle = [&](const Buffer& b) {
        Buffer c(warm + L);
        for (size_t i = 0; i < warm + L; ++i) {
            size_t j = (i + L - warm) % L;
            c.left[i] = b.left[j];
            c.right[i] = b.right[j];
        }
        return c;
    };
    Buffer echoWet = echoOf(circle(song.echo), beats(0.75), 0.4);
    Buffer roomIn = circle(song.room);
    for (size_t i = 0; i < roomIn.size(); ++i) {
        roomIn.left[i] += 0.5f * echoWet.left[i];
        roomIn.right[i] += 0.5f * echoWet.right[i];
    }
    Buffer roomWet = roomOf(roomIn, 0.86, 0.4);
    Buffer out(L);
    for (size_t i = 0; i < L; ++i) {
        out.left[i] = song.dry.left[i] + 0.8f * echoWet.left[warm + i] + roomWet.left[warm + i];
        out.right[i] = song.dry.right[i] + 0.8f * echoWet.right[warm + i] + roomWet.right[warm + i];
    }
    double lufs = loudness::integratedLufs(out.left, out.right, kRate, 0);
    out.scale(float(std::pow(10.0, (kMusicLufs - lufs) / 20.0)));
    limit(out, kMusicCeiling);
    return out;
}

}  // namespace synth

#pragma once

// Integrated loudness in LUFS (ITU-R BS.1770 / EBU R128: K-weighting, 400 ms blocks every
// 100 ms, an absolute gate at -70 LUFS and a relative one 10 LU below), for the sound tool to
// set levels by and for the tests to check them. Header-only so the tests use the very same
// measure. A short effect is measured with half a second of silence on either side, so that
// whole blocks hold it: the gates drop the silent blocks and the figure is the loudness of the
// blocks the sound is in, which is what a player hears of it.

#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

// Left and right samples (-1..1) at `rate`; a mono sound passes the same vector twice, as the
// mixer plays it on both sides.
inline double integratedLufs(const std::vector<float>& left, const std::vector<float>& right, int rate,
                             double silenceSeconds = 0.5) {
    // The K-weighting's two biquads at this rate: a high shelf (+4 dB above 1.5 kHz) and a
    // high-pass at 38 Hz, from their analogue prototypes.
    double b[2][3], a[2][3];
    {
        double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, gain / 20.0);
        double vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
        b[0][0] = (vh + vb * k / q + k * k) / a0;
        b[0][1] = 2.0 * (k * k - vh) / a0;
        b[0][2] = (vh - vb * k / q + k * k) / a0;
        a[0][1] = 2.0 * (k * k - 1.0) / a0;
        a[0][2] = (1.0 - k / q + k * k) / a0;
    }
    {
        double f0 = 38.13547087602444, q = 0.5003270373238773;
        double k = std::tan(M_PI * f0 / rate), a0 = 1.0 + k / q + k * k;
        b[1][0] = 1.0, b[1][1] = -2.0, b[1][2] = 1.0;
        a[1][1] = 2.0 * (k * k - 1.0) / a0;
        a[1][2] = (1.0 - k / q + k * k) / a0;
    }
    const size_t pad = size_t(silenceSeconds * rate), n = left.size() + 2 * pad;
    const size_t hop = size_t(rate) / 10, block = 4 * hop;
    // Squared K-weighted samples summed over both sides, per 100 ms step.
    std::vector<double> steps(n / hop + 1, 0.0);
    for (const std::vector<float>* side : {&left, &right}) {
        double z[2][2] = {{0, 0}, {0, 0}};
        for (size_t i = 0; i < n; ++i) {
            double x = (i >= pad && i - pad < side->size()) ? (*side)[i - pad] : 0.0;
            for (int s = 0; s < 2; ++s) {  // transposed direct form II
                double y = b[s][0] * x + z[s][0];
                z[s][0] = b[s][1] * x - a[s][1] * y + z[s][1];
                z[s][1] = b[s][2] * x - a[s][2] * y;
                x = y;
            }
            steps[i / hop] += x * x;
        }
    }
    std::vector<double> blocks;  // mean square of each 400 ms block
    for (size_t s = 0; (s + 4) * hop <= n; ++s)
        blocks.push_back((steps[s] + steps[s + 1] + steps[s + 2] + steps[s + 3]) / double(block));
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double m : blocks)
            if (m > 0 && lufs(m) > gate) sum += m, ++count;
        return count ? sum / double(count) : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -HUGE_VAL;
    double relative = gatedMean(lufs(absolute) - 10.0);
    return lufs(relative);
}

}  // namespace loudness

#include "engine/Stroke.h"

#include <algorithm>

namespace engine {

namespace {
// Below this a pause is over: a count-down of frame times may stop a hair above zero.
constexpr float kPauseSlack = 1e-4f;
}  // namespace

bool Stroke::held(float dt) {
    if (!delaying) return false;
    delayLeft -= dt;
    if (delayLeft <= kPauseSlack) delaying = false;
    return true;
}

float Stroke::swing(float dt, EasingFn ease, float high, float low, float span, bool& turned) {
    t = std::min(t + dt, d);
    float v = ease(t, b, c, d);
    // A finished stroke turns too, so rounding just short of an end cannot stall it.
    const bool done = t >= d;
    turned = true;
    if (v >= high || (done && c > 0)) {
        v = high;
        b = v;
        c = -span;
    } else if (v <= low || (done && c < 0)) {
        v = low;
        b = v;
        c = span;
    } else {
        turned = false;
    }
    if (turned) t = 0.f;
    return v;
}

}  // namespace engine

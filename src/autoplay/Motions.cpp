/*
 * Advances eased motions by one frame, working only on the Ease passed in and the other arguments.
 * The back-and-forth motions move the clock on, read the curve, and at an end snap to it and
 * rewrite b and c, so the next call runs the opposite stroke; a fall simply stays at its end. All
 * progress lives in the Ease, so a caller looking ahead must call once per frame, in frame order,
 * with the same one.
 */
#include "autoplay/Motions.h"

#include <algorithm>

#include "engine/Easing.h"

namespace autoplay {
namespace Motions {

namespace {
// Below this a pause is over, as the game counts it.
constexpr float kPauseSlack = 1e-4f;

// The turn at either end of a back-and-forth stroke between baseY − range and baseY + range.
float stroke(Ease& e, float baseY, float range, float dt, engine::EasingFn fn) {
    e.t = std::min(e.t + dt, e.d);
    float y = fn(e.t, e.b, e.c, e.d);
    // y grows downward, so low is the larger number. With baseY 200 and range 100, a stroke from b
    // 300 with c −200 ends at 100; b then becomes 100 and c 200.
    const float low = baseY + range, high = baseY - range;
    const bool done = e.t >= e.d;
    if (y >= low || (done && e.c > 0)) {
        y = low;
        e.b = y;
        e.c = -2 * range;
        e.t = 0.f;
    } else if (y <= high || (done && e.c < 0)) {
        y = high;
        e.b = y;
        e.c = 2 * range;
        e.t = 0.f;
    }
    return y;
}
}  // namespace

float fly(Ease& e, float baseY, float dt) { return stroke(e, baseY, 100.f, dt, engine::Easing::inOutQuad); }

float floatRock(Ease& e, float baseY, float dt) {
    return stroke(e, baseY, 5.f, dt, engine::Easing::inOutSine);
}

float fallRock(Ease& e, float dt) {
    e.t = std::min(e.t + dt, 1.f);
    return engine::Easing::inQuad(e.t, e.b, e.c, 1.f);
}

bool climb(Ease& e, float length, float dt, float& h) {
    if (e.delaying) {
        e.delayLeft -= dt;
        // The frame that ends the pause still answers false; h moves again from the next call.
        if (e.delayLeft <= kPauseSlack) e.delaying = false;
        return false;
    }
    e.t = std::min(e.t + dt, e.d);
    h = engine::Easing::inOutQuad(e.t, e.b, e.c, e.d);
    const bool done = e.t >= e.d;
    if (h >= length || (done && e.c > 0)) {
        h = length;
        e.b = h;
        e.c = -h;
    } else if (h <= 0.f || (done && e.c < 0)) {
        h = 0.f;
        e.b = 0.f;
        e.c = length;
    } else {
        return true;
    }
    e.t = 0.f;
    e.delaying = true;
    e.delayLeft = 1.f;
    return true;
}

float pull(Ease& e, float baseY, float range, float dt) {
    if (e.delaying) {
        e.delayLeft -= dt;
        if (e.delayLeft <= kPauseSlack) e.delaying = false;
        return e.b;
    }
    e.t = std::min(e.t + dt, e.d);
    float y = engine::Easing::inOutQuad(e.t, e.b, e.c, e.d);
    const float bottom = baseY, top = baseY - range;
    const bool done = e.t >= e.d;
    bool turned = true;
    if (y >= bottom || (done && e.c > 0)) {
        y = bottom;
        e.b = y;
        e.c = -range;
    } else if (y <= top || (done && e.c < 0)) {
        y = top;
        e.b = y;
        e.c = range;
    } else {
        turned = false;
    }
    if (turned) {
        e.t = 0.f;
        e.delaying = true;
        e.delayLeft = 0.5f;
    }
    return y;
}

}  // namespace Motions
}  // namespace autoplay

/*
 * Steps each motion by one frame, keeping all progress in the caller's Ease, so successive frames
 * must pass the same one.
 */
#include "autoplay/Motions.h"

#include <algorithm>

#include "engine/Easing.h"

namespace autoplay {
namespace Motions {

namespace {
// A stroke between baseY − range and baseY + range.
float around(Ease& e, float baseY, float range, float dt, engine::EasingFn fn) {
    return e.swing(dt, fn, baseY + range, baseY - range, 2 * range);
}
}  // namespace

float fly(Ease& e, float baseY, float dt) { return around(e, baseY, 100.f, dt, engine::Easing::inOutQuad); }

float floatRock(Ease& e, float baseY, float dt) {
    return around(e, baseY, 5.f, dt, engine::Easing::inOutSine);
}

float fallRock(Ease& e, float dt) {
    // The clamp ends the fall at b + c: with b = 100 and c = 400, t = 0.5 gives 200 and t = 1
    // gives 500.
    e.t = std::min(e.t + dt, 1.f);
    return engine::Easing::inQuad(e.t, e.b, e.c, 1.f);
}

bool climb(Ease& e, float length, float dt, float& h) {
    if (e.held(dt)) return false;
    bool turned = false;
    h = e.swing(dt, engine::Easing::inOutQuad, length, 0.f, length, turned);
    // Set after h is written, so the turning frame still answers true with its new h.
    if (turned) e.hold(1.f);
    return true;
}

float pull(Ease& e, float baseY, float range, float dt) {
    // A pausing frame returns before swing, so the stroke does not advance.
    if (e.held(dt)) return e.b;
    bool turned = false;
    const float y = e.swing(dt, engine::Easing::inOutQuad, baseY, baseY - range, range, turned);
    if (turned) e.hold(0.5f);
    return y;
}

}  // namespace Motions
}  // namespace autoplay

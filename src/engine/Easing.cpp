/*
 * Computes tweened values: t is the time elapsed, b the start value, c the total change and d the
 * duration, so a curve leads from b at t = 0 to b + c at t = d. The functions hold no state; d is
 * a divisor and must not be zero. The inOut forms join an in curve and an out curve at half time,
 * and byName turns a curve's name into its function.
 */
#include "engine/Easing.h"

#include <cmath>

namespace engine {
namespace Easing {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
}  // namespace

float linear(float t, float b, float c, float d) { return c * t / d + b; }

float inQuad(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float outQuad(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
float inOutQuad(float t, float b, float c, float d) {
    // Dividing by half the duration makes t run from 0 to 2, with 1 as the midpoint. With b 0, c
    // 100 and d 10, time 7.5 gives 1.5, then 0.5 after the shift, and -50 * (0.5 * -1.5 - 1) =
    // 87.5.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

float inCubic(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float outCubic(float t, float b, float c, float d) {
    // The shifted t runs from -1 to 0, and so does its cube; adding 1 turns that into a rise from
    // 0 to 1 that slows towards the end.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float inOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float inQuart(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float outQuart(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power drops the sign of the shifted t and falls from 1 to 0, so the bracket is
    // negated here where the cubic and quintic forms add 1.
    return -c * (t * t * t * t - 1) + b;
}
float inOutQuart(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

float inQuint(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float outQuint(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float inOutQuint(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

float inSine(float t, float b, float c, float d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
float outSine(float t, float b, float c, float d) { return c * std::sin(t / d * (kPi / 2)) + b; }
float inOutSine(float t, float b, float c, float d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }

// At t = 0 the power is 2^-10, about 0.001 rather than 0, so the start is returned outright to
// land exactly on b.
float inExpo(float t, float b, float c, float d) { return t == 0 ? b : c * std::pow(2.f, 10 * (t / d - 1)) + b; }
float outExpo(float t, float b, float c, float d) {
    return t == d ? b + c : c * (-std::pow(2.f, -10 * t / d) + 1) + b;
}
float inOutExpo(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.f, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.f, -10 * t) + 2) + b;
}

float inCirc(float t, float b, float c, float d) {
    t /= d;
    // The clamp keeps the root real when t runs past d, so the curve rests at b + c instead of
    // giving NaN.
    return -c * (std::sqrt(std::fmax(0.f, 1 - t * t)) - 1) + b;
}
float outCirc(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(std::fmax(0.f, 1 - t * t)) + b;
}
float inOutCirc(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(std::fmax(0.f, 1 - t * t)) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(std::fmax(0.f, 1 - t * t)) + 1) + b;
}

float inBack(float t, float b, float c, float d) {
    t /= d;
    // The curve first dips below b: with b 0, c 100 and t/d 0.42 the value is about -10.
    return c * t * t * ((kBack + 1) * t - kBack) + b;
}
float outBack(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * ((kBack + 1) * t + kBack) + 1) + b;
}
float inOutBack(float t, float b, float c, float d) {
    // Each half covers only c / 2, so the larger factor is what keeps the dip at about a tenth of
    // the whole change, as in inBack.
    float s = kBack * 1.525f;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

float inElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    // The sine has a period of 0.3 d and is shifted by a quarter of it, so it reaches -1 as t
    // reaches d and the curve meets b + c without a jump.
    float p = d * 0.3f, s = p / 4;
    t -= 1;
    return -(c * std::pow(2.f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float outElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    float p = d * 0.3f, s = p / 4;
    return c * std::pow(2.f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
float inOutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + c;
    float p = d * (0.3f * 1.5f), s = p / 4;
    // Now t runs from -1 to 1. At 0 the sine is -1, and both formulas give b + c / 2, so the
    // halves meet.
    t -= 1;
    if (t < 0) return -0.5f * (c * std::pow(2.f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    return c * std::pow(2.f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

float outBounce(float t, float b, float c, float d) {
    // Four parabolas that meet at b + c, with low points between the touches at 0.75, 0.9375 and
    // 0.984375 of the change. For t/d 0.5 the second applies: t becomes -0.045 and the result is
    // about 0.766 c + b.
    t /= d;
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
// Runs outBounce backwards in time and takes it from c; b is passed as 0 there so that it is added
// only once.
float inBounce(float t, float b, float c, float d) { return c - outBounce(d - t, 0, c, d) + b; }
float inOutBounce(float t, float b, float c, float d) {
    // Each half plays a whole bounce at double speed and half height.
    if (t < d / 2) return inBounce(t * 2, 0, c, d) * 0.5f + b;
    return outBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

EasingFn byName(const std::string& name) {
    static const struct {
        const char* name;
        EasingFn fn;
    } table[] = {
        {"linear", linear},         {"inQuad", inQuad},         {"outQuad", outQuad},
        {"inOutQuad", inOutQuad},   {"inCubic", inCubic},       {"outCubic", outCubic},
        {"inOutCubic", inOutCubic}, {"inQuart", inQuart},       {"outQuart", outQuart},
        {"inOutQuart", inOutQuart}, {"inQuint", inQuint},       {"outQuint", outQuint},
        {"inOutQuint", inOutQuint}, {"inSine", inSine},         {"outSine", outSine},
        {"inOutSine", inOutSine},   {"inExpo", inExpo},         {"outExpo", outExpo},
        {"inOutExpo", inOutExpo},   {"inCirc", inCirc},         {"outCirc", outCirc},
        {"inOutCirc", inOutCirc},   {"inBack", inBack},         {"outBack", outBack},
        {"inOutBack", inOutBack},   {"inElastic", inElastic},   {"outElastic", outElastic},
        {"inOutElastic", inOutElastic}, {"inBounce", inBounce}, {"outBounce", outBounce},
        {"inOutBounce", inOutBounce},
    };
    // Names must match exactly, including case; an unknown one gives null, which the caller has to
    // check before calling.
    for (const auto& e : table)
        if (name == e.name) return e.fn;
    return nullptr;
}

}  // namespace Easing
}  // namespace engine

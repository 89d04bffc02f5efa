#pragma once

#include <string>

namespace engine {

// Penner easing curves in their classic form f(t, b, c, d): elapsed time t of duration d,
// start value b, change c. Hand-run animators and tweens share them.
using EasingFn = float (*)(float t, float b, float c, float d);

namespace Easing {
float linear(float t, float b, float c, float d);
float inQuad(float t, float b, float c, float d);
float outQuad(float t, float b, float c, float d);
float inOutQuad(float t, float b, float c, float d);
float inCubic(float t, float b, float c, float d);
float outCubic(float t, float b, float c, float d);
float inOutCubic(float t, float b, float c, float d);
float inQuart(float t, float b, float c, float d);
float outQuart(float t, float b, float c, float d);
float inOutQuart(float t, float b, float c, float d);
float inQuint(float t, float b, float c, float d);
float outQuint(float t, float b, float c, float d);
float inOutQuint(float t, float b, float c, float d);
float inSine(float t, float b, float c, float d);
float outSine(float t, float b, float c, float d);
float inOutSine(float t, float b, float c, float d);
float inExpo(float t, float b, float c, float d);
float outExpo(float t, float b, float c, float d);
float inOutExpo(float t, float b, float c, float d);
float inCirc(float t, float b, float c, float d);
float outCirc(float t, float b, float c, float d);
float inOutCirc(float t, float b, float c, float d);
float inBack(float t, float b, float c, float d);
float outBack(float t, float b, float c, float d);
float inOutBack(float t, float b, float c, float d);
float inElastic(float t, float b, float c, float d);
float outElastic(float t, float b, float c, float d);
float inOutElastic(float t, float b, float c, float d);
float inBounce(float t, float b, float c, float d);
float outBounce(float t, float b, float c, float d);
float inOutBounce(float t, float b, float c, float d);

// The curve of a usual name ("linear", "outBack", "inOutQuad" ...), or null.
EasingFn byName(const std::string& name);
}  // namespace Easing

}  // namespace engine

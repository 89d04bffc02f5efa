/*
 * Checks the easing curves in three ways: exact values half way, the values at both ends, and the
 * shape of those that leave their range. Curves are mostly fetched through Easing::byName and
 * called as f(t, b, c, d): time, start value, change and duration.
 */
#include "engine/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

TEST(Easing, KnownValuesAtMidpoint) {
    // f(t = 0.5 of 1, b = 0, c = 1): values from the curves' closed forms.
    struct Case {
        const char* name;
        float expected;
    } cases[] = {
        {"linear", 0.5f},         {"inQuad", 0.25f},
        {"outQuad", 0.75f},       {"inOutQuad", 0.5f},
        {"inCubic", 0.125f},      {"outCubic", 0.875f},
        {"inQuart", 0.0625f},     {"outQuart", 0.9375f},
        {"inQuint", 0.03125f},    {"outQuint", 0.96875f},
        {"inSine", 1 - std::cos(3.14159265f / 4)},
        {"outSine", std::sin(3.14159265f / 4)},
        {"inOutSine", 0.5f},      {"inExpo", 0.03125f},
        {"outExpo", 0.96875f},    {"outCirc", std::sqrt(0.75f)},
        {"inCirc", 1 - std::sqrt(0.75f)},
        {"inBack", 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"outBounce", 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
    };
    for (const Case& c : cases) {
        EasingFn f = Easing::byName(c.name);
        // Stops the test here, since calling a null function pointer would crash it.
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_NEAR(f(0.5f, 0.f, 1.f, 1.f), c.expected, 1e-4f) << c.name;
    }
}

TEST(Easing, EveryCurveStartsAndEndsOnItsValues) {
    const char* names[] = {"linear",    "inQuad",    "outQuad",     "inOutQuad",  "inCubic",   "outCubic",
                           "inOutCubic", "inQuart",  "outQuart",    "inOutQuart", "inQuint",   "outQuint",
                           "inOutQuint", "inSine",   "outSine",     "inOutSine",  "inExpo",    "outExpo",
                           "inOutExpo",  "inCirc",   "outCirc",     "inOutCirc",  "inBack",    "outBack",
                           "inOutBack",  "inElastic", "outElastic", "inOutElastic", "inBounce", "outBounce",
                           "inOutBounce"};
    for (const char* n : names) {
        EasingFn f = Easing::byName(n);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_NEAR(f(0.f, 10.f, 5.f, 350.f), 10.f, 1e-3f) << n;
        // The third argument is the change, not the end value, so 10 + 5 = 15 is expected after
        // the full 350.
        EXPECT_NEAR(f(350.f, 10.f, 5.f, 350.f), 15.f, 1e-3f) << n;
    }
    EXPECT_EQ(Easing::byName("outWobble"), nullptr);
}

TEST(Easing, BackOvershootsAndElasticOscillates) {
    // outBack passes its end value before settling; inBack dips below its start.
    float peak = 0.f;
    // The highest point lies inside the curve, not at an end, so 101 samples are searched for it.
    for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, Easing::outBack(i / 100.f, 0, 1, 1));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_LT(Easing::inBack(0.3f, 0, 1, 1), 0.f);
    // A tenth of the way in, the curve has already shot past its end value of 1.
    EXPECT_GT(Easing::outElastic(0.1f, 0, 1, 1), 1.f);
}

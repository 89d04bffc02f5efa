#include <gtest/gtest.h>

#include "engine/Stroke.h"

using engine::Stroke;

TEST(Stroke, TurnsAtEitherEndOrWhenAStrokeIsOverAndStartsTheNextFromTheEndMet) {
    struct Case {
        const char* what;
        Stroke start;
        float dt, high, low;
        float value;
        bool turned;
        float b, c, t;
    };
    const Case cases[] = {
        {"part way", {0.f, 1.f, 0.f, 10.f}, 0.25f, 10.f, 0.f, 2.5f, false, 0.f, 10.f, 0.25f},
        {"reaches the high end", {0.f, 1.f, 0.f, 10.f}, 1.f, 10.f, 0.f, 10.f, true, 10.f, -10.f, 0.f},
        {"reaches the low end", {0.f, 1.f, 10.f, -10.f}, 1.f, 10.f, 0.f, 0.f, true, 0.f, 10.f, 0.f},
        {"a late frame", {0.5f, 1.f, 0.f, 10.f}, 2.f, 10.f, 0.f, 10.f, true, 10.f, -10.f, 0.f},
        // The ease ends a hair short of the end: the stroke is over, so it turns there anyway.
        {"short of high", {0.f, 1.f, 0.f, 10.f}, 1.f, 10.001f, 0.f, 10.001f, true, 10.001f, -10.f, 0.f},
        {"short of low", {0.f, 1.f, 10.f, -10.f}, 1.f, 10.f, -0.001f, -0.001f, true, -0.001f, 10.f, 0.f},
    };
    for (const Case& c : cases) {
        Stroke s = c.start;
        bool turned = !c.turned;
        const float v = s.swing(c.dt, engine::Easing::linear, c.high, c.low, 10.f, turned);
        EXPECT_FLOAT_EQ(v, c.value) << c.what;
        EXPECT_EQ(turned, c.turned) << c.what;
        EXPECT_FLOAT_EQ(s.b, c.b) << c.what;
        EXPECT_FLOAT_EQ(s.c, c.c) << c.what;
        EXPECT_FLOAT_EQ(s.t, c.t) << c.what;
    }
}

TEST(Stroke, AHeldStrokeWaitsOutItsPauseOnFrameTimes) {
    Stroke s{0.f, 1.f, 0.f, 10.f};
    EXPECT_FALSE(s.held(1.f / 60.f)) << "nothing holds a fresh stroke";
    s.hold(1.f);
    // Sixty frames of a sixtieth add up a hair short of a second: the pause is over all the same.
    int frames = 0;
    while (s.held(1.f / 60.f) && frames < 100) ++frames;
    EXPECT_EQ(frames, 60);
    EXPECT_FALSE(s.delaying);
    EXPECT_FLOAT_EQ(s.t, 0.f) << "a held stroke does not move";
    EXPECT_FLOAT_EQ(s.swing(0.5f, engine::Easing::linear, 10.f, 0.f, 10.f), 5.f);
}

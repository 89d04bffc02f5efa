#pragma once

#include "engine/Easing.h"

namespace engine {

// A value a world object runs back and forth by hand, a stroke at a time: t seconds into a
// stroke of d it stands at ease(t, b, c, d). At either end, or once a stroke is over, it
// turns and runs from that end to the other, after a pause where the object keeps one. The
// world's objects run it every frame and the autoplayer runs copies of it to look ahead, so
// both move alike to the last bit.
struct Stroke {
    float t = 0.f, d = 1.f, b = 0.f, c = 0.f;
    bool delaying = false;  // held at an end
    float delayLeft = 0.f;  // seconds of the pause to go

    // Holds the stroke where it is for the given seconds.
    void hold(float seconds) {
        delaying = true;
        delayLeft = seconds;
    }
    // Counts a pause down by dt; true when the stroke was held and so does not move this frame.
    bool held(float dt);
    // Moves the stroke on by dt and answers the value. high and low are the ends and span the
    // distance between them: a turn starts the next stroke at the end met, c = -span from
    // high and span from low. Answers in turned whether it turned.
    float swing(float dt, EasingFn ease, float high, float low, float span, bool& turned);
    float swing(float dt, EasingFn ease, float high, float low, float span) {
        bool turned = false;
        return swing(dt, ease, high, low, span, turned);
    }
};

}  // namespace engine

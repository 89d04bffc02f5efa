/*
 * Turns a skill, clamped to 0 to 1, into random delays and shifts counted in frames; they shrink
 * as skill rises.
 */
#include "autoplay/AutoplaySkill.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

AutoplaySkill::AutoplaySkill(double skill, uint64_t seed)
    : skill_(std::clamp(skill, 0.0, 1.0)),
      gen_(seed ^ 0x5DEECE66DULL ^ static_cast<uint64_t>(skill_ * 1e6)) {}

// Rounds to the nearest frame: 50 ms at 20 ms a frame is 2.5, giving 3. The lower bound of 1 ms
// prevents division by zero.
int AutoplaySkill::frames(double ms, double frameMs) const {
    return static_cast<int>(std::lround(ms / std::max(frameMs, 1.0)));
}

int AutoplaySkill::reactionFrames(double frameMs) {
    if (flawless()) return 0;
    // A person's reaction time is spread around its mean, never below half of it.
    const double mean = kReactionMs * (1.0 - skill_);
    return frames(mean * gen_.uniform(0.5, 1.5), frameMs);
}

// Centred on zero, so the shift can be negative as well as positive.
int AutoplaySkill::timingShift(double frameMs) {
    if (flawless()) return 0;
    return frames(gen_.normal(0.0, kTimingJitterMs * (1.0 - skill_)), frameMs);
}

int AutoplaySkill::holdShift(double frameMs) {
    if (flawless()) return 0;
    return frames(gen_.normal(0.0, kPressJitterMs * (1.0 - skill_)), frameMs);
}

}  // namespace autoplay

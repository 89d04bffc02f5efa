#include "autoplay/AutoplaySkill.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

AutoplaySkill::AutoplaySkill(double skill, uint64_t seed)
    : skill_(std::clamp(skill, 0.0, 1.0)),
      gen_(seed ^ 0x5DEECE66DULL ^ static_cast<uint64_t>(skill_ * 1e6)) {}

int AutoplaySkill::frames(double ms, double frameMs) const {
    return static_cast<int>(std::lround(ms / std::max(frameMs, 1.0)));
}

int AutoplaySkill::reactionFrames(double frameMs) {
    if (flawless()) return 0;
    // A person's reaction time is spread around its mean, never below half of it.
    const double mean = kReactionMs * (1.0 - skill_);
    std::uniform_real_distribution<double> spread(0.5, 1.5);
    return frames(mean * spread(gen_), frameMs);
}

int AutoplaySkill::timingShift(double frameMs) {
    if (flawless()) return 0;
    std::normal_distribution<double> n(0.0, kTimingJitterMs * (1.0 - skill_));
    return frames(n(gen_), frameMs);
}

int AutoplaySkill::holdShift(double frameMs) {
    if (flawless()) return 0;
    std::normal_distribution<double> n(0.0, kPressJitterMs * (1.0 - skill_));
    return frames(n(gen_), frameMs);
}

}  // namespace autoplay

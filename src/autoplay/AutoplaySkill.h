#pragma once

#include <cstdint>

#include "engine/Random.h"

namespace autoplay {

// How far the player falls short of perfect hands. Skill 1 is flawless: every press starts
// and ends in the frame the plan asks for. Lower skills add what a person adds: a reaction
// delay between a new decision and the first press that can follow it, a jitter on when a jump
// comes, and a jitter on how long the press is held. All three grow linearly as the skill falls
// to 0, where they are those of a beginner.
//
// The noise comes from a generator of its own, seeded from the run's seed, so a noisy run
// repeats exactly and the game's own random draws (the level's blocks, its rocks) stay those
// of the same seed without noise.
class AutoplaySkill {
public:
    // Beginner's values, at skill 0 (milliseconds).
    static constexpr double kReactionMs = 350.0;
    static constexpr double kTimingJitterMs = 45.0;
    static constexpr double kPressJitterMs = 30.0;

    AutoplaySkill(double skill, uint64_t seed);

    double skill() const { return skill_; }
    bool flawless() const { return skill_ >= 1.0; }
    // Frames between a new decision and the earliest press that can follow it; drawn anew for
    // each decision.
    int reactionFrames(double frameMs);
    // Frames by which a planned jump comes early (negative) or late (positive).
    int timingShift(double frameMs);
    // Frames added to (or taken from) a planned hold.
    int holdShift(double frameMs);

private:
    int frames(double ms, double frameMs) const;

    double skill_;
    engine::Random gen_;
};

}  // namespace autoplay

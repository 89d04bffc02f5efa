/*
 * Measures the noise that AutoplaySkill adds to a player's reactions, press times and hold times.
 * sample() folds thousands of draws, which are whole frames, into a Spread, and kFrameMs turns
 * that back into milliseconds for comparison with the expected values. Each AutoplaySkill is built
 * with a fixed seed, so the statistics do not depend on chance from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autoplay/AutoplaySkill.h"

using autoplay::AutoplaySkill;

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;

struct Spread {
    double mean = 0, sd = 0;
    // Both start far outside the expected draws, so the first draw replaces them.
    int lo = 1 << 20, hi = -(1 << 20);
};

template <class F>
Spread sample(F draw, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(draw());
    Spread s;
    for (int x : v) {
        s.mean += x;
        s.lo = std::min(s.lo, x);
        s.hi = std::max(s.hi, x);
    }
    s.mean /= n;
    for (int x : v) s.sd += (x - s.mean) * (x - s.mean);
    s.sd = std::sqrt(s.sd / n);
    return s;
}
}  // namespace

TEST(AutoplaySkill, FlawlessHandsAddNothing) {
    AutoplaySkill skill(1.0, 7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(skill.reactionFrames(kFrameMs), 0);
        EXPECT_EQ(skill.timingShift(kFrameMs), 0);
        EXPECT_EQ(skill.holdShift(kFrameMs), 0);
    }
}

// The expected noise shrinks linearly with skill: a mean reaction of 350 ms at skill 0 becomes 350
// * (1 - 0.75) = 87.5 ms at 0.75.
TEST(AutoplaySkill, NoiseGrowsAsTheSkillFallsAndStaysInItsBounds) {
    struct Case {
        double skill;
        double reactionMs, timingMs, pressMs;  // the means and spreads expected
    } cases[] = {
        {0.0, 350.0, 45.0, 30.0},
        {0.5, 175.0, 22.5, 15.0},
        {0.75, 87.5, 11.25, 7.5},
    };
    for (const Case& c : cases) {
        AutoplaySkill skill(c.skill, 3);
        const Spread r = sample([&] { return skill.reactionFrames(kFrameMs); }, 4000);
        EXPECT_NEAR(r.mean * kFrameMs, c.reactionMs, c.reactionMs * 0.06 + kFrameMs) << c.skill;
        // Never faster than half the mean, never slower than one and a half times it.
        EXPECT_GE(r.lo * kFrameMs, c.reactionMs * 0.5 - kFrameMs) << c.skill;
        EXPECT_LE(r.hi * kFrameMs, c.reactionMs * 1.5 + kFrameMs) << c.skill;
        const Spread t = sample([&] { return skill.timingShift(kFrameMs); }, 4000);
        EXPECT_NEAR(t.mean, 0.0, 0.15) << c.skill;
        // The fixed 5 ms allows for whole frames: at skill 0.75 the spread is 11.25 ms, less than
        // one frame of 16.7 ms.
        EXPECT_NEAR(t.sd * kFrameMs, c.timingMs, c.timingMs * 0.15 + 5.0) << c.skill;
        const Spread p = sample([&] { return skill.holdShift(kFrameMs); }, 4000);
        EXPECT_NEAR(p.mean, 0.0, 0.15) << c.skill;
        EXPECT_NEAR(p.sd * kFrameMs, c.pressMs, c.pressMs * 0.15 + 5.0) << c.skill;
    }
}

TEST(AutoplaySkill, TheSameSeedAndSkillRepeatAndOthersDiffer) {
    auto draws = [](double s, uint64_t seed) {
        AutoplaySkill skill(s, seed);
        std::vector<int> v;
        // Packs both draws into one number: a shift of 2 with a reaction of 15 frames gives 215.
        for (int i = 0; i < 30; ++i)
            v.push_back(skill.timingShift(kFrameMs) * 100 + skill.reactionFrames(kFrameMs));
        return v;
    };
    EXPECT_EQ(draws(0.3, 5), draws(0.3, 5));
    EXPECT_NE(draws(0.3, 5), draws(0.3, 6));
    EXPECT_NE(draws(0.3, 5), draws(0.4, 5));
}

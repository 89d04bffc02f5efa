/*
 * Samples the colour grade at several levels and compares the results by two measures, channel
 * distance and brightness, then steps a live grade from one level's light to the next until it
 * rests.
 */
#include "game/fx/CaveGrade.h"

#include <gtest/gtest.h>

#include <cmath>

using game::CaveGrade;

namespace {
// Sums the channel differences without alpha, so the result runs from 0 to 3 for channels between
// 0 and 1.
float distance(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// The weights add up to 1, so white gives 1 and black 0.
float brightness(const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
}  // namespace

TEST(CaveGrade, TheJourneyChangesColourAndTheDepthIsDarkerThanEveryTreeRow) {
    const float levels[] = {1.f, 4.f, 8.f, 12.f, 16.f};
    for (size_t i = 1; i < std::size(levels); ++i)
        EXPECT_GT(distance(CaveGrade::at(levels[i - 1]), CaveGrade::at(levels[i])), 0.15f)
            << "levels " << levels[i - 1] << " and " << levels[i] << " look alike";
    // Levels outside 1 to 16 take the light of the nearer end.
    EXPECT_EQ(CaveGrade::at(0.f), CaveGrade::at(1.f));
    EXPECT_EQ(CaveGrade::at(30.f), CaveGrade::at(16.f));
    for (float level : levels) {
        const engine::Color light = CaveGrade::at(level);
        const float depth = brightness(CaveGrade::depth(light));
        EXPECT_LT(depth, 0.08f) << "near-black at level " << level;
        float previous = 1.f;
        for (int row = 0; row < 3; ++row) {
            const float b = brightness(CaveGrade::treeRow(light, row));
            EXPECT_GT(b, depth) << "row " << row << " stands out of the depth";
            EXPECT_LT(b, previous) << "the front rows are darker than the misty back";
            previous = b;
        }
    }
}

TEST(CaveGrade, EasesToTheNextLevelsLightAndRests) {
    CaveGrade g;
    g.reset(1.f);
    EXPECT_FALSE(g.step());
    g.aim(2.f);
    // The cap ends the loop even if step never reports rest.
    int frames = 0;
    while (g.step() && frames < 1000) ++frames;
    EXPECT_GT(frames, 30) << "no sudden jump at a level's end";
    EXPECT_LT(frames, 600);
    EXPECT_EQ(g.light(), CaveGrade::at(2.f));
}

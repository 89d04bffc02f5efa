/*
 * Checks the scrolling forest: how its three rows of trees are laid out, how they move and wrap
 * round, and how the eyes between the rows blink. Layout is random, so those tests repeat over
 * several seeds and check ranges instead of exact places. The screen metrics must be set before a
 * forest or tree is created, since positions and wrap distances are worked out from them. Movement
 * needs a speed passed down with updateSpeed and then time passed to update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ForestSupport.h"
#include "engine/Shapes.h"
#include "game/fx/DevilEyes.h"
#include "game/fx/Forest.h"
#include "game/fx/Tree.h"

using namespace game;
using forest_test::Fixture;

namespace {

// Tolerates float error after scaling by ten: 0.3 comes out next to 3 and passes, while 0.25 gives
// 2.5, half a unit from a whole number, and fails.
bool isTenth(float v) { return std::fabs(v * 10.f - std::round(v * 10.f)) < 1e-4f; }

// Limits for one row: the trees' scale, the row's share of the forest's speed, and the grey used
// for all three tint channels.
struct RowRule {
    float minScale, maxScale;
    float minFactor, maxFactor;
    float grey;
};
// Ordered back to front like Forest::rows. Nearer rows are larger, darker and faster, and the
// front row has one fixed scale of 1.
const RowRule kRows[] = {
    {0.5f, 0.8f, 0.1f, 0.2f, 0.2392f}, {0.7f, 1.0f, 0.2f, 0.3f, 0.23f}, {1.f, 1.f, 0.3f, 0.4f, 0.21f}};

}  // namespace

// The parameter is the screen's width and height.
class ForestRows : public testing::TestWithParam<std::pair<float, float>> {};

TEST_P(ForestRows, ThreeRowsStandOnTheBottomAndReachPastTheRightEdge) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Fixture f(seed);
        Fixture::screen(GetParam().first, GetParam().second);
        Forest::Opts o;
        // Eyes would take an index between the middle and front rows and break the unbroken count
        // of drawn below.
        o.showDevilEyes = false;
        auto forest = testing_support::createIn<Forest>(f.context, o);
        ASSERT_EQ(forest->rows.size(), 3u);
        EXPECT_TRUE(forest->devilEyes.empty());
        int drawn = 1;
        for (size_t r = 0; r < 3; ++r) {
            const RowRule& rule = kRows[r];
            const std::vector<Tree*>& row = forest->rows[r];
            ASSERT_FALSE(row.empty());
            const float factor = row.front()->speedScale;
            EXPECT_GE(factor, rule.minFactor - 1e-5f);
            EXPECT_LE(factor, rule.maxFactor + 1e-5f);
            EXPECT_TRUE(isTenth(factor));
            // Lies below any x a tree can have, so the first tree passes the left-to-right check.
            float prevX = -1e9f;
            for (size_t i = 0; i < row.size(); ++i) {
                const Tree* t = row[i];
                const engine::DisplayObject& v = *t->view;
                EXPECT_EQ(t->index, drawn++) << "rows are drawn back to front";
                EXPECT_FLOAT_EQ(t->speedScale, factor) << "one factor per row";
                EXPECT_GE(v.xScale, rule.minScale - 1e-5f);
                EXPECT_LE(v.xScale, rule.maxScale + 1e-5f);
                EXPECT_TRUE(isTenth(v.xScale));
                EXPECT_FLOAT_EQ(v.tint.r, rule.grey);
                EXPECT_FLOAT_EQ(v.tint.g, rule.grey);
                EXPECT_FLOAT_EQ(v.tint.b, rule.grey);
                EXPECT_FLOAT_EQ(v.anchorX, 0.5f);
                EXPECT_FLOAT_EQ(v.anchorY, 1.f);
                EXPECT_GE(v.rotation, -10.f);
                EXPECT_LE(v.rotation, 10.f);
                EXPECT_FLOAT_EQ(v.y, Screen::BOTTOM + 10.f);
                EXPECT_GT(v.x, prevX) << "left to right";
                prevX = v.x;
                // The anchor is the middle of the trunk, yet the stop test adds the full width to
                // x. On a 320 screen a tree 100 wide at x 215 reaches 315, so another must follow;
                // at 225 it reaches 325 and ends the row.
                const bool last = i + 1 == row.size();
                if (last)
                    EXPECT_GT(v.x + v.width(), Screen::WIDTH);
                else
                    EXPECT_LE(v.x + v.width(), Screen::WIDTH)
                        << "the row stops once it reaches past the edge";
            }
            // Each tree stands 0.4 to 1.0 of its left neighbour's width plus half its own further on.
            for (size_t i = 1; i < row.size(); ++i) {
                // Takes off the tree's own half width to leave the random part. After a neighbour
                // 100 wide at x 50, a tree 80 wide may stand anywhere from 130 to 190.
                float step = row[i]->view->x - row[i - 1]->view->x - row[i]->view->width() * 0.5f;
                float w0 = row[i - 1]->view->width();
                EXPECT_GE(step, w0 * 0.4f - 1e-3f);
                EXPECT_LE(step, w0 * 1.0f + 1e-3f);
            }
            // Half the width turns the centred x into the left edge, which starts at most 20 units
            // in from the screen's edge.
            const float firstLeft = row.front()->view->x - row.front()->view->width() * 0.5f;
            EXPECT_GE(firstLeft, Screen::LEFT);
            EXPECT_LE(firstLeft, Screen::LEFT + 20.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ForestRows,
                         testing::Values(std::pair{320.f, 569.f}, std::pair{480.f, 853.f}));

TEST(Tree, AloneTakesItsOwnFactorGreyAndWrapDistance) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        Fixture f(seed);
        auto tree = testing_support::createIn<Tree>(f.context);
        // Without a row to give it a factor, a tree picks either 0.2 or 0.3.
        EXPECT_TRUE(std::fabs(tree->speedScale - 0.2f) < 1e-5f || std::fabs(tree->speedScale - 0.3f) < 1e-5f);
        EXPECT_FLOAT_EQ(tree->view->tint.r, 0.22f);
        EXPECT_FLOAT_EQ(tree->view->xScale, 1.f);
        EXPECT_FLOAT_EQ(tree->offset, Screen::LEFT - tree->view->width() * 0.5f);
        // At offset the tree's right edge just touches the screen's left edge. With LEFT 0, WIDTH
        // 320 and a tree 100 wide, offset is -50 and the jump is 470, so the tree lands at 420
        // with its left edge at 370, beyond the screen.
        EXPECT_FLOAT_EQ(tree->hideOffset, Screen::WIDTH - 3.f * tree->offset);
        const auto* img = dynamic_cast<const engine::Image*>(tree->view);
        ASSERT_NE(img, nullptr);
        EXPECT_GT(img->frameIndex(), 0);
    }
}

TEST(Tree, ScrollsByItsFinalSpeedAndJumpsRightOnceOffTheLeft) {
    Fixture f;
    Tree::Opts o;
    o.rowSpeedScale = 0.3f;
    auto tree = testing_support::createIn<Tree>(f.context, o);
    // The row factor is applied here: -100 times 0.3 gives a final speed of -30.
    tree->updateSpeed(-100.f);
    EXPECT_FLOAT_EQ(tree->finalSpeed, -30.f);
    tree->setPosition(100.f, 0.f);
    tree->update(0.5f);
    EXPECT_FLOAT_EQ(tree->view->x, 85.f) << "30 units a second to the left";
    // One unit past the wrap point, so the next update must both jump by hideOffset and move 15 to
    // the left.
    tree->setPosition(tree->offset - 1.f, 0.f);
    tree->update(0.5f);
    EXPECT_FLOAT_EQ(tree->view->x, tree->offset - 1.f + tree->hideOffset - 15.f)
        << "and moves on in the same frame";
    EXPECT_GT(tree->view->x - tree->view->width() * 0.5f, Screen::RIGHT) << "comes in again from off screen";
}

TEST(Forest, StandsStillWithoutSpeedOrWhilePaused) {
    Fixture f;
    auto forest = testing_support::createIn<Forest>(f.context);
    // Collects the x of trees and eyes in a fixed order, so two snapshots can be compared as a
    // whole.
    auto xs = [&] {
        std::vector<float> v;
        for (auto& row : forest->rows)
            for (Tree* t : row) v.push_back(t->view->x);
        for (DevilEyes* e : forest->devilEyes) v.push_back(e->view->x);
        return v;
    };
    const std::vector<float> before = xs();
    forest->update(1.f);
    EXPECT_EQ(xs(), before) << "speed 0";
    forest->updateSpeed(-200.f);
    forest->pause();
    forest->update(1.f);
    EXPECT_EQ(xs(), before) << "paused";
    forest->resume();
    // The speed is passed again after resuming, so the check does not rest on the pause having
    // kept the earlier one.
    forest->updateSpeed(-200.f);
    forest->update(0.1f);
    EXPECT_NE(xs(), before);
}

TEST(Forest, RowsTurnLikeRingsAndKeepTheirSpacingForGood) {
    Fixture f(7);
    Forest::Opts o;
    o.showDevilEyes = false;
    auto forest = testing_support::createIn<Forest>(f.context, o);
    forest->updateSpeed(-400.f);
    for (auto& row : forest->rows) {
        // Trees in a row differ in width, but they must share one jump length; with different ones
        // the gaps would change at every wrap.
        const float period = row.front()->hideOffset;
        std::vector<float> start;
        for (Tree* t : row) {
            EXPECT_FLOAT_EQ(t->hideOffset, period) << "one wrap distance per row";
            EXPECT_GE(t->hideOffset, Screen::WIDTH - 3.f * t->offset);
            start.push_back(t->view->x);
        }
        int wraps = 0;
        // One minute at 60 frames a second, updating the trees one by one so that each jump can be
        // seen.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            for (size_t i = 0; i < row.size(); ++i) {
                const float x0 = row[i]->view->x;
                row[i]->update(1.f / 60.f);
                // The speed is to the left, so x can only grow through a wrap.
                if (row[i]->view->x > x0) {
                    ++wraps;
                    EXPECT_GT(row[i]->view->x - row[i]->view->width() * 0.5f, Screen::RIGHT);
                }
            }
        }
        EXPECT_GT(wraps, static_cast<int>(row.size()) * 3) << "every tree came round several times";
        // Relative places are the same modulo the row's period: nothing bunches or spreads.
        for (size_t i = 1; i < row.size(); ++i) {
            // Adding ten periods keeps the dividend positive, because fmod takes the sign of its
            // first argument. With a period of 500, trees 100 apart become -400 apart once the
            // left one wraps; 4600 modulo 500 is 100 again.
            float d0 = std::fmod(start[i] - start[0] + 10 * period, period);
            float d1 = std::fmod(row[i]->view->x - row[0]->view->x + 10 * period, period);
            float diff = std::fabs(d0 - d1);
            // Remainders just above 0 and just below the period are neighbours on the ring: 0.01
            // and 499.99 differ by 0.02, not 499.98.
            EXPECT_LT(std::min(diff, period - diff), 0.05f);
        }
    }
}

TEST(DevilEyes, SitBetweenTheMiddleAndFrontRowsAndBlink) {
    Fixture f(3);
    auto forest = testing_support::createIn<Forest>(f.context);
    ASSERT_EQ(forest->devilEyes.size(), 1u);
    DevilEyes* eyes = forest->devilEyes.front();
    // A higher index is drawn later, so the eyes cover the middle row and the front row covers
    // them.
    EXPECT_GT(eyes->index, forest->rows[1].back()->index);
    EXPECT_LT(eyes->index, forest->rows[2].front()->index);
    EXPECT_FLOAT_EQ(eyes->speedScale, forest->rows[1].front()->speedScale) << "they move with their row";
    // Sharing both the factor and the wrap distance keeps the eyes at the same place among the
    // trees of their row.
    EXPECT_FLOAT_EQ(eyes->hideOffset, forest->rows[1].front()->hideOffset);
    int shut = 0, opened = 0;
    bool wasShut = false;
    // Ten seconds of frames with no speed set: blinking depends on the time given to update, not
    // on scrolling.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        forest->update(1.f / 60.f);
        bool isShut = eyes->view->alpha == 0.f;
        // Counts changes, not frames, so eyes that stay shut for several frames count once.
        if (isShut && !wasShut) ++shut;
        if (!isShut && wasShut) ++opened;
        if (!isShut) {
            // There is no fading: the alpha is either 0 or the full ALPHA.
            EXPECT_FLOAT_EQ(eyes->view->alpha, DevilEyes::ALPHA);
        }
        wasShut = isShut;
    }
    EXPECT_GE(shut, 2);
    EXPECT_GE(opened, 2);
}

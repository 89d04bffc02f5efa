/*
 * Runs the title leaf, the glare, the aurora and the end-game background on a virtual clock and
 * checks where they stand and when they call back. Time moves only when a test calls run or frame,
 * so a callback can be shown to be absent just before its moment and present after it. The tests
 * then run on past the end to show that nothing fires or is emitted a second time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ForestSupport.h"
#include "engine/Shapes.h"
#include "game/fx/BgGlare.h"
#include "game/fx/EndGameAurora.h"
#include "game/fx/EndGameBG.h"
#include "game/fx/TitleLeaf.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"

using namespace game;

namespace {
// The base fixture saves six screen metrics but not the centre, so this one keeps the centre
// itself. Its destructor runs before the base's, and together they undo what a test changed.
struct Fixture : forest_test::Fixture {
    FPSManager& fps = context.fps();
    float centre[2] = {Screen::CENTER_X, Screen::CENTER_Y};
    ~Fixture() {
        Screen::CENTER_X = centre[0], Screen::CENTER_Y = centre[1];
    }
};
}  // namespace

TEST(TitleLeaf, DriftEndsOneHundredFiftyLowerAndCallsBackOnce) {
    Fixture f;
    auto leaf = testing_support::createIn<TitleLeaf>(f.context);
    leaf->view->x = 100.f;
    int calls = 0;
    leaf->animate([&] { ++calls; });
    // Read after animate, which places the leaf half its height above zero and leaves x at the 100
    // set before.
    const float startY = -leaf->view->height() * 0.5f;
    EXPECT_FLOAT_EQ(leaf->view->y, startY);
    EXPECT_FLOAT_EQ(leaf->view->rotation, -3.f);
    f.run(1000);
    EXPECT_EQ(calls, 0) << "125 steps of 10 ms take longer than a second";
    // 125 steps of 10 ms need at least 1.25 s, so three seconds in total leave ample room for the
    // callback.
    f.run(2000);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(leaf->view->y, startY + 150.f, 1e-3);
    EXPECT_NEAR(leaf->view->x, 100.3f, 0.05f);
    EXPECT_NEAR(leaf->view->rotation, -5.f, 0.5f);
}

// Expected values in content units; the gradient itself stores fractions of the square's side, so
// the test multiplies by the width before comparing.
struct GlareCentreCase {
    float width, height, centreFromTop, whiteRadius, blackRadius;
};

class GlareCentre : public testing::TestWithParam<GlareCentreCase> {};

TEST_P(GlareCentre, StandsOneHundredTwentyOfTheScreenHeightDownTheSquare) {
    const GlareCentreCase c = GetParam();
    Fixture f;
    forest_test::Fixture::screen(c.width, c.height);
    // The screen helper leaves the centre alone, so it is set by hand, and before the glare is
    // created because the glare is placed by it.
    Screen::CENTER_X = c.width / 2, Screen::CENTER_Y = c.height / 2;
    auto glare = create<BgGlare>();
    auto* rect = dynamic_cast<engine::Rect*>(glare->view);
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->width(), c.width);
    EXPECT_FLOAT_EQ(rect->height(), c.width);
    EXPECT_FLOAT_EQ(rect->x, c.width / 2);
    EXPECT_FLOAT_EQ(rect->y, c.height / 2);
    EXPECT_FLOAT_EQ(rect->alpha, 0.85f);
    ASSERT_EQ(rect->fill.kind, engine::Paint::Kind::RadialGradient);
    EXPECT_FLOAT_EQ(rect->fill.centerX, 0.5f);
    // The fraction is 120 / height: on 320 by 480 it is 0.25, and 0.25 of a 320 square is 80.
    EXPECT_NEAR(rect->fill.centerY * c.width, c.centreFromTop, 1e-3);
    EXPECT_NEAR(BgGlare::INNER_RADIUS * c.width, c.whiteRadius, 1e-3);
    EXPECT_NEAR(rect->fill.radius * c.width, c.blackRadius, 1e-3);
    EXPECT_FLOAT_EQ(rect->fill.color.r, 1.f);
    EXPECT_FLOAT_EQ(rect->fill.outer.r, 0.f);
    EXPECT_FLOAT_EQ(rect->fill.outer.a, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Screens, GlareCentre,
                         testing::Values(GlareCentreCase{320, 480, 80, 41.6f, 224},
                                         GlareCentreCase{320, 640, 60, 41.6f, 224},
                                         GlareCentreCase{400, 480, 100, 52, 280}),
                         [](const testing::TestParamInfo<GlareCentreCase>& info) { return "screen" + std::to_string(info.index); });

TEST(EndGameAurora, DestroyingItRemovesEveryColumnAndFirefly) {
    Fixture f;
    auto aurora = testing_support::createIn<EndGameAurora>(f.context);
    aurora->setPosition(Screen::LEFT, Screen::CENTER_Y + 20.f);
    ASSERT_NE(aurora->aurora(), nullptr);
    ASSERT_NE(aurora->fireflies(), nullptr);
    // Both emitters need live particles first, or the empty group below would prove nothing.
    f.run(2000);
    EXPECT_GT(aurora->aurora()->liveParticles(), 0);
    EXPECT_GT(aurora->fireflies()->liveParticles(), 0);
    engine::Group* g = aurora->group();
    ASSERT_GT(g->numChildren(), 0);
    // Only the hook is called, not destroy, so the group is still there to be counted.
    aurora->preDestroy();
    EXPECT_EQ(aurora->emitters.size(), 0u);
    EXPECT_EQ(g->numChildren(), 0);
    f.run(500);
    EXPECT_EQ(g->numChildren(), 0) << "nothing is emitted afterwards";
}

TEST(EndGameBG, LeafFallsGlidesToTheCentreAndCallsOnLeafFallenOnce) {
    Fixture f;
    int calls = 0;
    EndGameBG::Opts o;
    o.type = "end_game";
    o.onLeafFallen = [&] { ++calls; };
    auto bg = testing_support::createIn<EndGameBG>(f.context, o);
    TitleLeaf* leaf = bg->leaf;
    ASSERT_NE(leaf, nullptr);
    EXPECT_FLOAT_EQ(leaf->view->xScale, EndGameBG::LEAF_SCALE);
    EXPECT_TRUE(leaf->flying());
    const float destY = Screen::BOTTOM - 5.f * Globals::_CELL_SIZE_ - 30.f;
    EXPECT_FLOAT_EQ(leaf->destY, destY);
    // Whole frames needed to reach destY, rounded up: a drop of 10 at 3 a frame would take 4. The
    // loop stops one frame short to catch the leaf still flying.
    const int fallFrames = static_cast<int>(std::ceil((destY - leaf->view->y) / TitleLeaf::FLIGHT_FALL));
    for (int i = 0; i < fallFrames - 1; ++i) f.frame();
    EXPECT_TRUE(leaf->flying());
    f.frame();
    EXPECT_FALSE(leaf->flying());
    EXPECT_FALSE(f.fps.isRegistered(leaf));
    EXPECT_EQ(calls, 0) << "not before the glide";
    // After landing the leaf glides sideways to the centre and grows to full scale; its height
    // stays at destY.
    f.run(5200);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(leaf->view->x, Screen::CENTER_X);
    EXPECT_FLOAT_EQ(leaf->view->y, destY);
    EXPECT_FLOAT_EQ(leaf->view->xScale, 1.f);
    f.run(1000);
    EXPECT_EQ(calls, 1);
}

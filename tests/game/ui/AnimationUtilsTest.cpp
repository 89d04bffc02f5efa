/*
 * Runs the animation presets on a single rectangle under a virtual clock and reads its scale,
 * alpha and position at chosen moments. The presets put tweens on the object and call back at the
 * end, so the tests look at values midway, at the final state and at whether the callback came.
 * They also cover an object that is deleted midway or was null from the start.
 */
#include "game/ui/AnimationUtils.h"

#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "engine/Shapes.h"

using namespace game;

namespace {
struct AnimFixture : testing_support::Clocked {
    engine::Rect* obj = rt.stage().add(std::make_unique<engine::Rect>(40, 40));
};
}  // namespace

TEST(AnimationUtils, TapBounceTimeline) {
    AnimFixture f;
    bool done = false;
    // Four steps of 80 ms each: 1 − 0.07 = 0.93, back to 1, over to 1.07 and back to 1 at 320 ms,
    // when the callback comes.
    AnimationUtils::tapBounce(f.obj, -0.07f, 80, [&] { done = true; });
    f.at(80);
    EXPECT_NEAR(f.obj->xScale, 0.93f, 1e-5);
    f.at(160);
    EXPECT_NEAR(f.obj->xScale, 1.0f, 1e-5);
    f.at(240);
    EXPECT_NEAR(f.obj->yScale, 1.07f, 1e-5);
    EXPECT_FALSE(done);
    f.at(320);
    EXPECT_NEAR(f.obj->xScale, 1.0f, 1e-5);
    EXPECT_TRUE(done);
    EXPECT_EQ(f.rt.tweens().countFor(f.obj), 0);
}

TEST(AnimationUtils, TapBounceCutsShortOtherTweensAndADeletedObjectNeverCallsBack) {
    AnimFixture f;
    AnimationUtils::fadeOut(f.obj);
    // The bounce drops the fade started just before, so alpha stays at 1.
    AnimationUtils::tapBounce(f.obj, -0.07f, 80);
    f.run(400);
    EXPECT_FLOAT_EQ(f.obj->alpha, 1.f);
    bool called = false;
    AnimationUtils::tapBounce(f.obj, 0.2f, 80, [&] { called = true; });
    f.run(100);
    // Removed 100 ms into a bounce of 320, so the callback is still outstanding and must be
    // dropped with the object.
    f.obj->removeSelf();
    f.run(400);
    EXPECT_FALSE(called);
}

TEST(AnimationUtils, FadesEndWhereTheirFlagsSay) {
    AnimFixture f;
    int calls = 0;
    f.obj->alpha = 0.9f;
    // With true as the last argument the object gets back the alpha it began with, here 0.9; with
    // false below it stays at 0.
    AnimationUtils::fadeOut(f.obj, 0, [&] { ++calls; }, true);
    f.run(400);
    EXPECT_FLOAT_EQ(f.obj->alpha, 0.9f);
    AnimationUtils::fadeOut(f.obj, 0, [&] { ++calls; }, false);
    f.run(400);
    EXPECT_FLOAT_EQ(f.obj->alpha, 0.f);
    AnimationUtils::fadeIn(f.obj, 0, [&] { ++calls; }, 0.3f);
    f.run(400);
    EXPECT_FLOAT_EQ(f.obj->alpha, 0.3f);
    EXPECT_EQ(calls, 3);

    f.obj->setPosition(100, 200);
    f.obj->alpha = 1;
    AnimationUtils::fadeOutDown2(f.obj, 0, {}, true);
    f.run(200);
    EXPECT_GT(f.obj->y, 200.f);
    f.run(200);
    EXPECT_FLOAT_EQ(f.obj->y, 200.f);
    EXPECT_FLOAT_EQ(f.obj->alpha, 1.f);
}

TEST(AnimationUtils, ZoomInWaitsInvisibleThenGrowsWithOvershoot) {
    AnimFixture f;
    AnimationUtils::zoomIn(f.obj, 200);
    // Still inside the delay of 200 ms.
    f.run(180);
    EXPECT_FLOAT_EQ(f.obj->alpha, 0.f);
    EXPECT_FLOAT_EQ(f.obj->xScale, 0.005f);
    // The overshoot lasts only a few frames, so the largest scale is collected frame by frame.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        f.frame();
        peak = std::max(peak, f.obj->xScale);
    }
    EXPECT_FLOAT_EQ(f.obj->alpha, 1.f);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(f.obj->xScale, 1.f);
}

TEST(AnimationUtils, FromPresetsStartOffPlaceAndEndInPlace) {
    AnimFixture f;
    // Fixes the screen edges, since inLeft starts from Screen::LEFT.
    game::Screen::reset(engine::Display::letterBox(640, 960, 320, 480));
    f.obj->setPosition(160, 300);
    AnimationUtils::inLeft(f.obj);
    EXPECT_FLOAT_EQ(f.obj->x, game::Screen::LEFT - 80);
    // Started while inLeft is still moving x; both have to end at the resting place of 160, 300.
    AnimationUtils::fadeInUp2(f.obj, 100);
    EXPECT_FLOAT_EQ(f.obj->y, 350);  // waits 50 units low during its delay
    f.run(600);
    EXPECT_FLOAT_EQ(f.obj->x, 160);
    EXPECT_FLOAT_EQ(f.obj->y, 300);
    // No object: nothing happens and nothing calls back.
    bool called = false;
    AnimationUtils::fadeIn(nullptr, 0, [&] { called = true; });
    AnimationUtils::tapBounce(nullptr, 0.1f, 10, [&] { called = true; });
    f.run(500);
    EXPECT_FALSE(called);
}

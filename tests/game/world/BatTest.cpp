/*
 * Checks the two ways a bat behaves once placed, and that a recycled bat stops. World::place hands
 * over x, y and an attribute: 2 makes it fly up and down through the frame ticker, and the other
 * values tried leave it flapping on the spot. The flight is centred on the placed y, so a bat
 * taken from the pool again is placed again before it flies.
 */
#include <gtest/gtest.h>

#include <set>

#include "WorldTestSupport.h"
#include "game/world/Bat.h"

using namespace game;
using namespace world_test;

namespace {
std::set<int> batFrames() {
    auto sheet = engine::ImageSheet::get("asset.images.sprite");
    return {sheet->indexOf("bat_01"), sheet->indexOf("bat_02"), sheet->indexOf("bat_03"),
            sheet->indexOf("bat_04")};
}
}  // namespace

TEST(Bat, AFlyingBatSweepsAHundredEachWayOfItsPlacedYEveryTwoSeconds) {
    World w;
    auto* bat = w.make<Bat>("bat", "creature");
    World::place(bat, 160, 300, 2);
    EXPECT_TRUE(bat->flying);
    EXPECT_FLOAT_EQ(bat->view->y, 200.f) << "at once";
    // Only the frame ticker runs here, as under the pause screen: the bat flies but does not
    // scroll.
    struct At {
        double ms;
        float y;
        float within;
    } timeline[] = {{1000, 300, 0.5f}, {2000, 400, 0.05f}, {3000, 300, 0.5f}, {4000, 200, 0.05f},
                    {5000, 300, 0.5f}, {6000, 400, 0.05f}, {8000, 200, 0.05f}};
    const double start = w.rt.now();
    // y grows downwards, so highest keeps the smallest y and lowest the largest; both are updated
    // every frame to catch an overshoot between the timed points.
    float highest = 1e9f, lowest = -1e9f;
    for (const At& at : timeline) {
        // The small slack keeps rounding in the clock from adding a frame.
        while (w.rt.now() < start + at.ms - 1e-6) {
            w.frame();
            highest = std::min(highest, bat->view->y);
            lowest = std::max(lowest, bat->view->y);
        }
        EXPECT_NEAR(bat->view->y, at.y, at.within) << at.ms;
        EXPECT_FLOAT_EQ(bat->view->x, 160.f);
    }
    EXPECT_GE(highest, 200.f);
    EXPECT_LE(lowest, 400.f);
}

TEST(Bat, WithAnyOtherAttributeItFlapsInPlace) {
    for (int attribute : {1, 3}) {
        SCOPED_TRACE(attribute);
        World w;
        auto* bat = w.make<Bat>("bat", "creature");
        EXPECT_FLOAT_EQ(bat->view->width(), frameOf("bat_01").sourceWidth)
            << "shows a bat frame from the start";
        World::place(bat, 160, 300, attribute);
        EXPECT_FALSE(bat->flying);
        EXPECT_FALSE(w.fps.isRegistered(bat));
        EXPECT_TRUE(bat->sprite()->isPlaying());
        std::set<int> shown;
        for (int i = 0; i < 60; ++i) {
            w.frame();
            shown.insert(bat->sprite()->frameIndex());
            ASSERT_FLOAT_EQ(bat->view->y, 300.f);
        }
        EXPECT_EQ(shown, batFrames());
    }
}

TEST(Bat, RecyclingStopsTheFlightAndTheFlapping) {
    World w;
    // With a pool of one, the later acquire gives this same bat back, so the pointer can still be
    // used for the last checks.
    std::unique_ptr<Pool> pool = w.pool({"bat", Kind::Bat, "bat", "creature", "bat"}, 1);
    auto* bat = static_cast<Bat*>(pool->acquire());
    World::place(bat, 160, 300, 2);
    w.run(500);
    pool->recycle(bat);
    EXPECT_FALSE(bat->flying);
    EXPECT_FALSE(w.fps.isRegistered(bat));
    EXPECT_FALSE(bat->sprite()->isPlaying());
    const float y = bat->view->y;
    const int frame = bat->sprite()->frameIndex();
    w.run(1000);
    EXPECT_EQ(bat->view->y, y);
    EXPECT_EQ(bat->sprite()->frameIndex(), frame);

    // Placed again, it flies around its new place from the top of its sweep.
    World::place(pool->acquire(), 120, 250, 2);
    // Placed at 250, the sweep runs from 150 to 350, and the 2000 ms below take it from one end to
    // the other.
    EXPECT_FLOAT_EQ(bat->view->y, 150.f);
    w.run(2000);
    EXPECT_NEAR(bat->view->y, 350.f, 0.05f);
}

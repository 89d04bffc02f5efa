/*
 * Checks the spider's thread and sprite as it is placed, scrolls, climbs and is recycled.
 * Placement works out the thread's length from the given height, and that length is the bottom of
 * a climb that goes up to y 0 and back with a pause at each end. Frames move the sprite and keep
 * the thread's end on it, while scrolling comes separately through walk.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "WorldTestSupport.h"
#include "game/world/Spider.h"

using namespace game;
using namespace world_test;

TEST(Spider, HangsItsThreadAndSpriteInItsParentsGroupOwnedByItself) {
    World w;
    auto* spider = w.make<Spider>("spider", "creature");
    EXPECT_EQ(spider->string->parent(), w.content->group());
    EXPECT_EQ(spider->spider->parent(), w.content->group());
    // The pieces are siblings of the spider's own empty group, not children, so moving, hiding or
    // removing that group does not reach them; the spider has to handle them itself.
    EXPECT_EQ(spider->group()->numChildren(), 0);
    EXPECT_EQ(PhysicObject::ownerOf(spider->spider), spider);
    EXPECT_EQ(spider->string->body, nullptr) << "the thread has no body";

    World::place(spider, 160, 200, 1);
    const float h = frameOf("spider_01").sourceHeight;
    // The thread reaches three sprite heights below the placed y: a frame 20 high would give 260.
    EXPECT_FLOAT_EQ(spider->stringLong, 200 + 3 * h);
    EXPECT_FLOAT_EQ(spider->string->height(), 200 + 3 * h);
    EXPECT_FLOAT_EQ(spider->string->y, 0.f);
    EXPECT_FLOAT_EQ(spider->string->anchorY, 0.f);

    // Scrolling moves the thread with the sprite.
    for (int i = 0; i < 30; ++i) {
        // The frame comes first because walk takes its time step from the ticker. Thirty steps of
        // 1/60 s at -120 units a second make 60 units, from 160 to 100.
        w.frame();
        w.walk(spider, -120.f);
    }
    EXPECT_NEAR(spider->spider->x, 160 - 120 * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(spider->string->x, spider->spider->x);
}

TEST(Spider, ClimbsInTwoSecondsAndPausesOneSecondAtEachEnd) {
    World w;
    auto* spider = w.make<Spider>("spider", "creature");
    World::place(spider, 160, 200, 1);
    const float bottom = spider->stringLong;
    const float middle = bottom * 0.5f;
    w.frame();
    EXPECT_NEAR(spider->spider->y, bottom, 0.5f) << "starts at the bottom end of its thread";

    // A cycle lasts 6 s: 2 up, 1 still, 2 down, 1 still, so 7000 repeats 1000 and 8000 repeats
    // 2000. The tolerance is widest in mid-climb, where a frame's movement matters, and zero at
    // the end of a pause, where the sprite must sit exactly on its end.
    struct At {
        double ms;  // since the placement
        float y;
        float within;
    } timeline[] = {{1000, middle, 5},    {2000, 0, 0.5f},   {3000, 0, 0},      {4000, middle, 5},
                    {5000, bottom, 0.5f}, {6000, bottom, 0}, {7000, middle, 5}, {8000, 0, 0.5f}};
    // Where it must not move: the pauses, from just after each arrival to the end of the second.
    struct Still {
        double from, to;
        float y;
    } pauses[] = {{2050, 2990, 0}, {5050, 5990, bottom}};
    // One frame has already run since the placement, so it is taken off again to make ms count
    // from the placement itself.
    const double start = w.rt.now() - w.frameMs;
    size_t next = 0;
    while (next < std::size(timeline)) {
        w.frame();
        const double ms = w.rt.now() - start;
        // The thread ends at the sprite, whatever the moment.
        ASSERT_NEAR(spider->string->height(), spider->spider->y - spider->string->y, 1e-3f) << ms;
        for (const Still& s : pauses) {
            if (ms >= s.from && ms <= s.to) {
                ASSERT_EQ(spider->spider->y, s.y) << ms;
            }
        }
        // The small margin lets a sum of frame times that lands a hair under a mark, such as
        // 999.9999999, still count as reaching it.
        if (ms + 1e-6 >= timeline[next].ms) {
            EXPECT_NEAR(spider->spider->y, timeline[next].y, timeline[next].within) << ms;
            ++next;
        }
        // The window is 20 ms wide and a frame about 16.7 ms, so at least one frame falls inside:
        // the one at 3050.
        if (ms > 3040 && ms < 3060) {
            EXPECT_GT(spider->spider->y, 0.f) << "moving again after its pause";
        }
        if (ms > 6040 && ms < 6060) {
            EXPECT_LT(spider->spider->y, bottom) << "moving again after its pause";
        }
    }
}

TEST(Spider, RecyclingParksItOffScreenAndStopsTheClimb) {
    World w;
    std::unique_ptr<Pool> pool = w.pool({"spider", Kind::Spider, "spider", "creature", ""}, 1);
    auto* spider = static_cast<Spider*>(pool->acquire());
    World::place(spider, 160, 200, 1);
    // Partway up the two-second climb, so y would still change afterwards if the motion went on.
    w.run(700);
    pool->recycle(spider);
    EXPECT_FALSE(spider->running);
    // Unlike a saw, which stays registered while paused, a parked spider leaves the ticker.
    EXPECT_FALSE(w.fps.isRegistered(spider));
    EXPECT_FLOAT_EQ(spider->spider->x, Screen::WIDTH + 200);
    EXPECT_FLOAT_EQ(spider->string->x, Screen::WIDTH + 200);
    const float y = spider->spider->y;
    w.run(1000);
    EXPECT_EQ(spider->spider->y, y);

    // The next placement climbs afresh from its own thread's end.
    World::place(pool->acquire(), 100, 300, 1);
    w.frame();
    EXPECT_NEAR(spider->spider->y, spider->stringLong, 0.5f);
    EXPECT_FLOAT_EQ(spider->stringLong, 300 + 3 * frameOf("spider_01").sourceHeight);
}

/*
 * Puts the moving kinds of world object in one World, warms them up, then counts heap allocations
 * over four seconds of ticking and scrolling and expects none.
 */
#include <gtest/gtest.h>

#include "../../AllocationCounter.h"
#include "WorldTestSupport.h"

using namespace game;
using namespace world_test;

TEST(WorldObjects, SteadyFramesOfEveryMovingKindAllocateNothing) {
    World w;
    auto* rock = w.make<Rock>("rock_4cell", "rock_all", "rock_4cell_01");
    auto* saw = w.make<Saw>("saw_long", "saw_all", "saw_long_01");
    auto* leaf = w.make<Leaf>("leaf_small", "leaf_all");
    auto* bat = w.make<Bat>("bat", "creature");
    auto* spider = w.make<Spider>("spider", "creature");
    auto* pulled = w.make<Mace>("mace", "mace");
    auto* swinging = w.make<Mace>("mace", "mace");
    World::place(rock, 300, 400, 2);
    World::place(saw, 280, 300, 1);
    World::place(leaf, 290, 250, 1);
    World::place(bat, 310, 300, 2);
    World::place(spider, 320, 150, 1);
    World::place(pulled, 330, 300, 2);
    World::place(swinging, 340, 300, 1);
    BasePoolObject* all[] = {rock, saw, leaf, bat, spider, pulled, swinging};
    // Five seconds at -20 scroll the objects only about 100 units from their places near x 300; a
    // recycle request would push onto a vector and could allocate.
    auto frame = [&] {
        w.frame();
        for (BasePoolObject* obj : all) w.walk(obj, -20.f);
    };
    for (int i = 0; i < 60; ++i) frame();  // warm up: the pull has started, the bodies have met

    alloc_counter::arm();
    // The volatile pointer keeps the compiler from dropping the new and delete pair. Without this
    // probe, a counter that sees nothing would pass the zero check below.
    int* volatile probe = new int(1);
    delete probe;
    ASSERT_EQ(alloc_counter::disarm(), 1u) << "the counter sees allocations";

    const float spiderBefore = spider->spider->y, maceBefore = pulled->anchorY();
    alloc_counter::arm();
    // Four seconds: floats turn, the bat turns, the spider and the mace pause and go on.
    for (int i = 0; i < 4 * 60; ++i) frame();
    EXPECT_EQ(alloc_counter::disarm(), 0u);
    // Zero allocations mean little if nothing moved. The spider goes from about mid-climb at 1 s
    // to the bottom at 5 s, so its y must differ.
    EXPECT_NE(spider->spider->y, spiderBefore);
    EXPECT_NE(pulled->anchorY(), maceBefore);
    EXPECT_TRUE(rock->floating);
    EXPECT_TRUE(bat->flying);
}

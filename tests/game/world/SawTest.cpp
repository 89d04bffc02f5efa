/*
 * Drives saws on a virtual clock and checks how they turn, touch and flash. Each test places a saw
 * in a fresh World, then either steps frames so that the ticker and the physics act on it, or
 * hands it collision events directly and lets time pass to watch its tint. Pausing stops the turn
 * but leaves the saw on the ticker, so the angle is kept for the next placement.
 */
#include <gtest/gtest.h>

#include <optional>

#include "WorldTestSupport.h"
#include "game/world/Saw.h"

using namespace game;
using namespace world_test;

namespace {
// Exact equality, so a tint partway between the two colours is neither black nor flash grey, and a
// test that checks both catches it.
bool isBlack(const engine::Color& c) { return c.r == 0.f && c.g == 0.f && c.b == 0.f; }
bool isFlashGrey(const engine::Color& c) { return c.r == 0.45f && c.g == 0.45f && c.b == 0.45f; }
}  // namespace

TEST(Saw, TurnsTwoAndAHalfDegreesAFrameAt60FpsWhenRunningAndCarriesItsTurnOver) {
    for (const char* name : {"saw_round_01", "saw_long_01"}) {
        SCOPED_TRACE(name);
        World w;
        std::unique_ptr<Pool> pool = w.pool({name, Kind::Saw, "saw_round", "saw_all", name}, 1);
        auto* saw = static_cast<Saw*>(pool->acquire());
        EXPECT_TRUE(isBlack(saw->view->tint));
        EXPECT_TRUE(w.fps.isRegistered(saw));
        World::place(saw, 160, 300, 1);
        float before = saw->view->rotation;
        for (int i = 0; i < 60; ++i) {
            w.frame();
            // Compared with the frame before, not with the start, so one uneven step fails even if
            // the 60 frames still add up to 150 degrees.
            ASSERT_NEAR(saw->view->rotation - before, 2.5f, 1e-3f) << "frame " << i;
            before = saw->view->rotation;
        }

        pool->recycle(saw);
        const float parked = saw->view->rotation;
        w.run(500);
        EXPECT_EQ(saw->view->rotation, parked) << "a paused saw does not turn";
        EXPECT_TRUE(w.fps.isRegistered(saw));

        // The pool holds one object, so this is the same saw again. A turn restarted from zero
        // would show 2.5 here, not parked + 2.5.
        World::place(pool->acquire(), 100, 200, 1);
        w.frame();
        EXPECT_NEAR(saw->view->rotation, parked + 2.5f, 1e-3f);
    }
}

TEST(Saw, TheLongBladesBodyTurnsWithIt) {
    World w;
    auto* saw = w.make<Saw>("saw_long", "saw_all", "saw_long_01");
    World::place(saw, 160, 300, 1);
    HeroStandIn* hero = w.hero();
    // Below the middle of the level blade, out of its reach until it has turned a third of the
    // way to upright.
    hero->moveTo(160, 325);
    // The cap of 60 frames, 150 degrees of turn, ends the loop if the body stays level while the
    // picture turns.
    int frames = 0;
    while (hero->contacts == 0 && frames < 60) {
        // The hero hangs at rest without gravity, so the physics could put it to sleep; waking it
        // keeps its contacts looked at in each step.
        hero->body->setAwake(true);
        w.frame();
        ++frames;
        // Eight frames make 20 degrees, still short of the hero, so a body that reaches it while
        // nearly level fails here.
        if (frames <= 8) {
            ASSERT_EQ(hero->contacts, 0) << "touched at " << saw->view->rotation << " degrees";
        }
    }
    EXPECT_EQ(hero->contacts, 1);
    EXPECT_GT(saw->view->rotation, 25.f);
    EXPECT_LT(saw->view->rotation, 90.f);
}

TEST(Saw, FlashesGreyFor300MsFromEachTouchByTheHero) {
    World w;
    auto* saw = w.make<Saw>("saw_round", "saw_all", "saw_round_01");
    auto* leaf = w.make<Leaf>("leaf_small", "leaf_all");
    World::place(saw, 160, 300, 1);
    engine::DisplayObject* hero = w.hero()->view;

    engine::CollisionEvent byLeaf = contact(saw->view, leaf->view, 160, 300);
    saw->collision(byLeaf);
    EXPECT_TRUE(isBlack(saw->view->tint)) << "only the hero flashes it";

    // The end of a contact restarts the 300 ms too. The flash begun at 0 would be over at 300, but
    // Ended at 200 moves that to 500: still grey at 400, black at 520. The touch at 600 gets no
    // end and lapses at 900.
    struct Step {
        double atMs;
        std::optional<engine::ContactPhase> phase;  // a contact phase to deliver, or none
        bool grey;          // the tint just after that moment
    } timeline[] = {{0, engine::ContactPhase::Began, true},
                    {200, engine::ContactPhase::Ended, true},
                    {400, std::nullopt, true},
                    {520, std::nullopt, false},
                    {600, engine::ContactPhase::Began, true},
                    {920, std::nullopt, false}};
    const double start = w.rt.now();
    for (const Step& s : timeline) {
        // Each wait is worked out from start, so small errors in earlier waits do not add up.
        w.run(start + s.atMs - w.rt.now());
        if (s.phase) {
            engine::CollisionEvent e = contact(saw->view, hero, 160, 300, *s.phase);
            saw->collision(e);
        }
        EXPECT_EQ(isFlashGrey(saw->view->tint), s.grey) << s.atMs;
        EXPECT_EQ(isBlack(saw->view->tint), !s.grey) << s.atMs;
    }
    // HeroStandIn skips a saw whose hit is set, so a saw that set it would stop being reported
    // after its first contact.
    EXPECT_FALSE(saw->hit) << "a saw never marks itself";
}

TEST(Saw, AFlashThatEndsAfterRecyclingLeavesTheHiddenSawBlack) {
    World w;
    auto* saw = w.make<Saw>("saw_round", "saw_all", "saw_round_01");
    World::place(saw, 160, 300, 1);
    saw->oneHeroHit();
    w.run(100);
    saw->preRecycle();
    // The flash is due to end at 300 ms, 200 ms after the recycling; running on to 400 ms passes
    // that moment while the saw is hidden.
    w.run(300);
    EXPECT_FALSE(saw->view->isVisible);
    EXPECT_TRUE(isBlack(saw->view->tint));
}

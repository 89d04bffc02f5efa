/*
 * Runs emitters on the virtual clock and checks how particles are born, move, fade, return to the
 * pool and turn. Containers are display groups that can move to another parent or vanish with it,
 * so the tests also cover an emitter whose container is gone.
 */
#include "engine/particles/Emitter.h"

#include <gtest/gtest.h>

#include "../AllocationCounter.h"
#include "../TestSupport.h"
#include "engine/Shapes.h"

using namespace engine;

TEST(Emitter, EmitsOnTheClockAndParticlesLiveTheirAlphaLife) {
    testing_support::Clocked c;
    EmitterParams p;
    p.interval = 100;
    p.count = 5;
    p.fadeIn = 300;
    p.startAlpha = 0;
    p.fadeOut = 800;
    p.speed = 1.8f;
    p.directions = {{90, 90}};  // straight up
    p.shape = EmitterParams::Shape::Point;
    Emitter e(c.rt, nullptr, p, "hero_die");
    e.setPosition(100, 200);
    e.start();
    c.frame();
    EXPECT_EQ(e.liveParticles(), 5);
    DisplayObject* first = e.container()->child(0);
    // The first frame only places the particle, so it has moved 9 times: 200 - 1.8 * 9 = 183.8,
    // with y growing downwards.
    c.run(150);  // 10 frames in all
    EXPECT_NEAR(first->y, 200 - 1.8f * 9, 0.01f);
    EXPECT_NEAR(first->x, 100, 0.01f);
    EXPECT_NEAR(first->alpha, 150.0 / 300.0, 0.06f);  // half way through its fade-in
    // A second burst of 5 came at 100 ms, and the first is still alive.
    EXPECT_EQ(e.liveParticles(), 10);
    e.stop();
    // Longer than a whole life of 300 ms fading in plus 800 ms fading out.
    c.run(1200);
    EXPECT_EQ(e.liveParticles(), 0);
    // The object can still be read after its particle's life because it is hidden and kept for
    // reuse, not deleted.
    EXPECT_FALSE(first->isVisible);
}

TEST(Emitter, AWarmEmitterReusesItsParticlesAndAllocatesNothing) {
    testing_support::Clocked c;
    EmitterParams p;
    p.interval = 100;
    p.count = 2;
    p.fadeOut = 400;
    p.colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
    p.maker = [] { return std::make_unique<Circle>(3.f); };
    Emitter e(c.rt, nullptr, p, "trail");
    e.start();
    // Long enough for the pool to reach its full size before allocations are counted.
    c.run(2000);
    int pooled = e.pooledParticles();
    alloc_counter::arm();
    c.run(2000);
    EXPECT_EQ(alloc_counter::disarm(), 0u);
    EXPECT_EQ(e.pooledParticles(), pooled);
    EXPECT_LE(pooled, 12);  // 2 every 100 ms living 400 ms, plus a frame's slack
}

TEST(Emitter, GroupsAndMovingIntoAnotherGroup) {
    testing_support::Clocked c;
    Group* layer = c.rt.stage().add(std::make_unique<Group>());
    EmitterGroup g("hero_die");
    Emitter* a = g.add(std::make_unique<Emitter>(c.rt, nullptr, EmitterParams{}, "a"));
    g.add(std::make_unique<Emitter>(c.rt, nullptr, EmitterParams{}, "b"));
    EXPECT_EQ(g.get("a"), a);
    EXPECT_EQ(g.get("c"), nullptr);
    g.startAll();
    EXPECT_TRUE(g.get("b")->running());
    a->setGroup(layer);
    EXPECT_EQ(a->container()->parent(), layer);
    g.stopAll();
    EXPECT_FALSE(a->running());
    // The layer going first leaves the emitter harmless.
    layer->removeSelf();
    a->start();
    c.run(100);
    // The container went with its layer, so the emitter must report null, not a stale pointer,
    // even after being started again.
    EXPECT_EQ(a->container(), nullptr);
    g.destroyAll();
    EXPECT_EQ(g.size(), 0u);
}

TEST(Emitter, ParticlesThatFaceTheirDirectionTurnWithTheirVelocity) {
    testing_support::Clocked c;
    EmitterParams p;
    p.interval = 100;
    p.count = 1;
    p.shape = EmitterParams::Shape::Point;
    p.faceDirection = true;
    p.gravityY = 0.5f;  // falls more and more steeply
    p.velocity = [] { return Point{1.f, 0.f}; };
    Emitter e(c.rt, nullptr, p, "facing");
    e.start();
    c.frame();
    DisplayObject* o = e.container()->child(0);
    EXPECT_NEAR(o->rotation, 0.f, 1e-4f) << "heading right";
    c.run(100);
    // Past 45 degrees the fall is faster than the sideways speed; that speed stays above zero,
    // which keeps the angle below 90.
    EXPECT_GT(o->rotation, 45.f) << "turned down with the fall (clockwise on screen)";
    EXPECT_LT(o->rotation, 90.f);
}

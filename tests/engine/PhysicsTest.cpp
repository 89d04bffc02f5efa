#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../TestSupport.h"
#include "engine/Shapes.h"

using namespace engine;
using testing_support::Clocked;

namespace {
FixtureDef box(float w, float h, uint16_t category = 4, uint16_t mask = 1) {
    FixtureDef f;
    // Clockwise as seen on the y-down screen.
    f.polygon = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    f.friction = 1;
    f.density = 0;
    f.categoryBits = category;
    f.maskBits = mask;
    return f;
}
FixtureDef ball(float r) {
    FixtureDef f;
    f.radius = r;
    f.density = 2;
    f.categoryBits = 1;
    f.maskBits = 14;
    return f;
}

struct World : Clocked {
    PhysicsWorld physics{rt};
    World() { physics.start(); }
    DisplayObject* object(float x, float y) {
        DisplayObject* o = rt.stage().add(std::make_unique<Rect>(10, 10));
        o->setPosition(x, y);
        return o;
    }
};
}  // namespace

TEST(Physics, ABallFallsAtGravityTimesScaleAndRestsOnARock) {
    World w;
    DisplayObject* rock = w.object(100, 300);
    w.physics.addBody(rock, BodyType::Static, {box(200, 20)});
    DisplayObject* hero = w.object(100, 100);
    PhysicsBody* hb = w.physics.addBody(hero, BodyType::Dynamic, {ball(16)});
    hb->setGravityScale(5);
    std::vector<CollisionEvent> hits;
    hb->onCollision = [&](CollisionEvent& e) { hits.push_back(e); };
    w.run(100);
    float vx = 0, vy = 0;
    hb->linearVelocity(vx, vy);
    // 9.8 m/s² × 30 units/m × 5 for 0.1 s.
    EXPECT_NEAR(vy, 9.8f * 30 * 5 * 0.1f, 3.f);
    w.run(2000);
    EXPECT_NEAR(hero->y, 300 - 10 - 16, 0.5f);  // on the rock's top face
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].phase, ContactPhase::Began);
    EXPECT_EQ(hits[0].other, rock);
    EXPECT_NEAR(hits[0].y, 290, 1.f);  // the contact point is in content units
}

TEST(Physics, PreCollisionCanLetABodyPassAndMasksKeepOthersApart) {
    World w;
    DisplayObject* leaf = w.object(100, 200);
    w.physics.addBody(leaf, BodyType::Static, {box(40, 10, 2, 1)});
    DisplayObject* other = w.object(100, 250);
    w.physics.addBody(other, BodyType::Static, {box(40, 10, 4, 0)});  // collides with nothing
    DisplayObject* hero = w.object(100, 100);
    PhysicsBody* hb = w.physics.addBody(hero, BodyType::Dynamic, {ball(8)});
    int touched = 0;
    hb->onCollision = [&](CollisionEvent& e) {
        touched += e.other == leaf && e.phase == ContactPhase::Began;
    };
    hb->onPreCollision = [&](PreCollisionEvent& e) { e.disable(); };
    w.run(3000);
    EXPECT_EQ(touched, 1);       // it touched the leaf ...
    EXPECT_GT(hero->y, 400.f);   // ... and fell through it and the other one
}

TEST(Physics, ChangesFromInsideACollisionWaitForTheStepAndMovedStaticBodiesFollow) {
    World w;
    DisplayObject* rock = w.object(100, 300);
    PhysicsBody* rb = w.physics.addBody(rock, BodyType::Static, {box(200, 20)});
    DisplayObject* hero = w.object(100, 200);
    PhysicsBody* hb = w.physics.addBody(hero, BodyType::Dynamic, {ball(16)});
    hb->onCollision = [&](CollisionEvent& e) {
        if (e.phase == ContactPhase::Began) rb->setActive(false);  // inside the step: Box2D would assert
    };
    w.run(3000);
    EXPECT_FALSE(rb->isActive());
    EXPECT_GT(hero->y, 600.f);

    // A static body moves with its display object.
    hb->onCollision = nullptr;
    rb->setActive(true);
    hero->setPosition(400, 200);
    hb->setLinearVelocity(0, 0);
    rock->setPosition(400, 300);
    w.run(2000);
    EXPECT_NEAR(hero->y, 274, 0.5f);
}

// A switched-off body is moved only when it is switched on again; until then it must behave as
// if it had been moved at once: its state, the read-back of its display object, and where it
// stands when it comes back.
TEST(Physics, ASwitchedOffBodyKeepsItsLastPlaceAndTakesItWhenSwitchedOn) {
    World w;
    DisplayObject* rock = w.object(100, 300);
    PhysicsBody* rb = w.physics.addBody(rock, BodyType::Static, {box(200, 20)});
    DisplayObject* chain = w.object(700, 100);
    PhysicsBody* cb = w.physics.addBody(chain, BodyType::Dynamic, {ball(8)});
    cb->setGravityScale(0);
    w.frame();
    rb->setActive(false);
    cb->setActive(false);
    rock->setPosition(250, 320);
    rock->rotation = 0;
    rock->setPosition(400, 300);
    // Not through setPosition: the body is not told, so it keeps the place it was last given.
    rock->x = 900;
    chain->rotation = 30;
    chain->setPosition(733, 166);
    w.run(100);
    BodyState rs = rb->state();
    EXPECT_FLOAT_EQ(rs.position.x, 400 / 30.f);
    EXPECT_FLOAT_EQ(rs.position.y, 300 / 30.f);
    // An awake body that is off still shows where it was put, as the world holds it.
    EXPECT_FLOAT_EQ(chain->x, 733 / 30.f * 30.f);
    EXPECT_FLOAT_EQ(chain->y, 166 / 30.f * 30.f);
    EXPECT_NEAR(chain->rotation, 30.f, 1e-4f);
    EXPECT_NEAR(cb->state().angle, 30.f * 3.14159265f / 180.f, 1e-6f);

    rb->setActive(true);
    cb->setActive(true);
    DisplayObject* onIt = w.object(400, 200);
    w.physics.addBody(onIt, BodyType::Dynamic, {ball(16)});
    DisplayObject* onOld = w.object(100, 200);
    w.physics.addBody(onOld, BodyType::Dynamic, {ball(16)});
    w.run(2000);
    EXPECT_NEAR(onIt->y, 274, 0.5f);   // the rock stands where it was last put
    EXPECT_GT(onOld->y, 600.f);        // and no longer where it was switched off
    EXPECT_NEAR(chain->x, 733, 1e-3f);  // still, without gravity, from its new place
    EXPECT_NEAR(chain->y, 166, 1e-3f);

    // A joint made while the body is off is anchored where the body was last put.
    DisplayObject* hook = w.object(100, 100);
    PhysicsBody* hb = w.physics.addBody(hook, BodyType::Static, {box(10, 10, 4, 0)});
    hb->setActive(false);
    hook->setPosition(500, 100);
    DisplayObject* weight = w.object(500, 140);
    PhysicsBody* wb = w.physics.addBody(weight, BodyType::Dynamic, {ball(8)});
    ASSERT_NE(w.physics.newPivotJoint(hb, wb, 500, 100), nullptr);
    hb->setActive(true);
    w.run(1000);
    EXPECT_NEAR(weight->x, 500, 0.5f);
    EXPECT_NEAR(weight->y, 140, 0.5f);
}

TEST(Physics, ABodyGoesWithItsDisplayObject) {
    World w;
    DisplayObject* rock = w.object(100, 300);
    w.physics.addBody(rock, BodyType::Static, {box(200, 20)});
    EXPECT_EQ(w.physics.bodyCount(), 1u);
    rock->removeSelf();
    w.frame();
    EXPECT_EQ(w.physics.bodyCount(), 0u);
}

TEST(Physics, PolygonsBox2DWouldRejectAreFound) {
    struct Case {
        std::vector<Point> pts;
        bool ok;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, true},
        {{{0, 0}, {10, 10}, {10, 0}}, true},  // either winding
        {{{0, 0}, {5, 0}, {10, 0}, {5, 5}}, false},
        {{{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}}, false},
        {{{0, 0}, {10, 0}}, false},
        {{{0, 0}, {1, 0}, {2, 1}, {3, 3}, {3, 5}, {2, 7}, {1, 8}, {0, 8}, {-1, 7}}, false},  // 9 points
        {{{0, 0}, {0.05f, 0}, {0.05f, 0.05f}}, false},                    // welded away by Box2D
        {{{0, 0}, {1e18f, 0}, {1e18f, 1e18f}}, false},                     // beyond any world
        {{{0, 0}, {10, 0}, {NAN, 10}}, false},
        {{{0, 0}, {INFINITY, 0}, {10, 10}}, false},
        {{{0, 0}, {300, 0}, {300, 0.01f}, {0, 0.01f}}, false},            // a sliver
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},                          // small but solid
    };
    for (const Case& c : cases) EXPECT_EQ(PhysicsWorld::validPolygon(c.pts), c.ok) << c.pts.size();
}

TEST(Physics, FixturesBox2DWouldAssertOnAreSkippedAndTheRestStep) {
    // Each would stop the game inside Box2D; skipped, the body keeps its good fixtures.
    FixtureDef tiny = box(0.05f, 0.05f), far = box(10, 10), thin = box(300, 0.01f), nan = ball(NAN),
               dot = ball(0.01f), heavy = ball(5);
    far.polygon[2] = {1e18f, 1e18f};
    heavy.density = -1;
    for (const FixtureDef& f : {tiny, far, thin, nan, dot, heavy}) EXPECT_FALSE(PhysicsWorld::validFixture(f));
    World w;
    DisplayObject* rock = w.object(100, 300);
    w.physics.addBody(rock, BodyType::Static, {box(200, 20), tiny, far, thin});
    DisplayObject* hero = w.object(100, 100);
    w.physics.addBody(hero, BodyType::Dynamic, {nan, dot, heavy, ball(16)});
    w.run(2000);
    EXPECT_NEAR(hero->y, 300 - 10 - 16, 0.5f);
}

TEST(Physics, JointsHoldBodiesTogether) {
    World w;
    DisplayObject* anchor = w.object(160, 100);
    PhysicsBody* ab = w.physics.addBody(anchor, BodyType::Static, {box(10, 10, 4, 0)});
    DisplayObject* link = w.object(160, 150);
    FixtureDef lf = ball(5);
    lf.maskBits = 0;
    PhysicsBody* lb = w.physics.addBody(link, BodyType::Dynamic, {lf});
    ASSERT_NE(w.physics.newDistanceJoint(ab, lb, {160, 100}, {160, 150}), nullptr);
    w.run(2000);
    EXPECT_NEAR(link->y, 150, 1.f);  // hangs at the joint's length instead of falling

    DisplayObject* pulled = w.object(50, 50);
    FixtureDef pf = ball(5);
    pf.maskBits = 0;
    PhysicsBody* pb = w.physics.addBody(pulled, BodyType::Dynamic, {pf});
    pb->setGravityScale(0);
    PhysicsJoint* t = w.physics.newTargetJoint(pb, 50, 50);
    ASSERT_NE(t, nullptr);
    t->setTarget(250, 50);
    w.run(3000);
    EXPECT_NEAR(pulled->x, 250, 2.f);
}

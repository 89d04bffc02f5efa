// What every kind of world object promises its pool, the level builder and the hero.

#include <gtest/gtest.h>

#include "WorldTestSupport.h"

using namespace game;
using namespace world_test;

namespace {
bool allShown(BasePoolObject* obj, bool shown) {
    for (engine::DisplayObject* d : piecesOf(obj))
        if (!d || d->isVisible != shown) return false;
    return true;
}
bool allActive(BasePoolObject* obj, bool active) {
    std::vector<engine::PhysicsBody*> bodies = bodiesOf(obj);
    if (bodies.empty()) return false;
    for (engine::PhysicsBody* b : bodies)
        if (!b || b->isActive() != active) return false;
    return true;
}
}  // namespace

TEST(WorldObjects, PoolsKeepEveryKindPausedHiddenAndInactiveUntilPlacedAndResumed) {
    for (const KindCase& k : allKinds()) {
        SCOPED_TRACE(k.label);
        World w;
        std::unique_ptr<Pool> pool = w.pool(k, 2);
        ASSERT_EQ(pool->size(), 2);
        for (BasePoolObject* obj : pool->objects()) {
            EXPECT_EQ(obj->type, k.type);
            EXPECT_EQ(obj->tag, k.tag);
            EXPECT_TRUE(obj->isPause);
            EXPECT_TRUE(allShown(obj, false));
            EXPECT_TRUE(allActive(obj, false));
        }

        // The pool hands out what it made: nothing was left in a state it would refuse.
        BasePoolObject* obj = pool->acquire();
        EXPECT_EQ(obj, pool->objects()[1]);
        World::place(obj, 160, 300, 1);
        EXPECT_FALSE(obj->isPause);
        EXPECT_TRUE(allShown(obj, true));
        EXPECT_TRUE(allActive(obj, true));

        w.run(100);
        obj->hit = true;
        pool->recycle(obj);
        EXPECT_TRUE(obj->isPause);
        EXPECT_TRUE(allShown(obj, false));
        EXPECT_TRUE(allActive(obj, false));
        EXPECT_EQ(pool->acquire(), obj);
        obj->resume();
        EXPECT_FALSE(obj->hit);
        EXPECT_TRUE(allActive(obj, true));
        EXPECT_EQ(pool->size(), 2);
    }
}

TEST(WorldObjects, EachKindScrollsUntilPastItsLimitThenAsksEveryFrameUntilTakenBack) {
    for (const KindCase& k : allKinds()) {
        SCOPED_TRACE(k.label);
        World w;
        BasePoolObject* obj = w.make(k);
        const float width = k.kind == Kind::Spider || k.kind == Kind::Mace
                                ? 0.f
                                : frameOf(k.kind == Kind::Bat ? "bat_01" : k.name).sourceWidth;
        const float limit = Screen::LEFT - Screen::WIDTH * 0.5f - width * 0.5f;
        EXPECT_FLOAT_EQ(recycleLimit(obj), limit);

        World::place(obj, recycleLimit(obj), 300, 1);
        w.frame();
        const float dt = w.fps.lastDt();
        w.walk(obj, -60.f);  // exactly at the limit: still scrolls
        EXPECT_NEAR(scrollX(obj), limit - 60.f * dt, 1e-3f);
        EXPECT_EQ(w.requestsFor(obj), 0);

        w.walk(obj, -60.f);  // below it: asks instead of moving
        w.walk(obj, -60.f);
        EXPECT_EQ(w.requestsFor(obj), 2);
        EXPECT_NEAR(scrollX(obj), limit - 60.f * dt, 1e-3f);

        w.takeBack = [](BasePoolObject* o) { o->preRecycle(); };
        w.walk(obj, -60.f);
        EXPECT_EQ(w.requestsFor(obj), 3);
        const float parked = scrollX(obj);
        w.walk(obj, -60.f);  // taken back: paused, so the walk passes it by
        EXPECT_EQ(w.requestsFor(obj), 3);
        EXPECT_EQ(scrollX(obj), parked);
    }
}

TEST(WorldObjects, LeavesAndCreaturesReportOncePerPlacementAndSawsEveryContact) {
    struct Case {
        const char* kind;
        int perPlacement;  // reports from two touches
        const char* event;
    } cases[] = {{"leaf", 1, "get_leaf"}, {"bat", 1, "hit_creatures"}, {"spider", 1, "hit_creatures"},
                 {"mace", 1, "dead"},     {"round saw", 2, "dead"},    {"long saw", 2, "dead"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const KindCase* k = nullptr;
        for (const KindCase& kc : allKinds())
            if (std::string(kc.label) == c.kind) k = &kc;
        ASSERT_NE(k, nullptr);
        World w;
        std::unique_ptr<Pool> pool = w.pool(*k, 1);
        HeroStandIn* hero = w.hero();
        // Where the hero has to be to touch the piece that has a body.
        auto spot = [](BasePoolObject* obj) -> engine::Point {
            if (auto* s = dynamic_cast<Spider*>(obj)) return {s->spider->x, s->spider->y};
            if (auto* m = dynamic_cast<Mace*>(obj)) return {m->mace->x, m->mace->y};
            return {obj->displayObject()->x, obj->displayObject()->y};
        };
        for (int placement = 1; placement <= 2; ++placement) {
            BasePoolObject* obj = pool->acquire();
            World::place(obj, 160, 300, 1);
            for (int touch = 0; touch < 2; ++touch) {
                engine::Point p = spot(obj);
                hero->moveTo(p.x, p.y);
                for (int i = 0; i < 3; ++i) w.frame();
                hero->away();
                for (int i = 0; i < 3; ++i) w.frame();
            }
            EXPECT_EQ(hero->reportsAbout(obj), c.perPlacement * placement) << "placement " << placement;
            ASSERT_FALSE(hero->reports.empty());
            EXPECT_EQ(hero->reports.back().event, c.event);
            pool->recycle(obj);
        }
    }
}

TEST(WorldObjects, TheSpidersThreadAndTheMacesChainTouchNothing) {
    World w;
    auto* spider = w.make<Spider>("spider", "creature");
    auto* mace = w.make<Mace>("mace", "mace");
    World::place(spider, 100, 300, 1);
    World::place(mace, 220, 300, 2);  // hangs still for at least 0.9 s
    HeroStandIn* hero = w.hero();

    // Halfway up the thread and halfway up the chain, far from the sprite and the ball.
    const engine::Point spots[] = {{spider->string->x, spider->string->height() * 0.25f},
                                   {mace->links[static_cast<size_t>(mace->chainLength() / 2)]->x,
                                    mace->links[static_cast<size_t>(mace->chainLength() / 2)]->y}};
    for (const engine::Point& p : spots) {
        hero->moveTo(p.x, p.y);
        for (int i = 0; i < 4; ++i) w.frame();
    }
    EXPECT_EQ(hero->contacts, 0);
    EXPECT_TRUE(hero->reports.empty());

    hero->moveTo(mace->mace->x, mace->mace->y);
    for (int i = 0; i < 4; ++i) w.frame();
    EXPECT_EQ(hero->reportsAbout(mace), 1);
}

TEST(WorldObjects, DestroyingAnyKindTakesItsPiecesBodiesAndTickerRegistrationAway) {
    for (const KindCase& k : allKinds()) {
        SCOPED_TRACE(k.label);
        World w;
        w.frame();
        const int piecesBefore = w.content->group()->numChildren();
        const size_t bodiesBefore = w.physics.bodyCount();
        BasePoolObject* obj = w.make(k);
        World::place(obj, 160, 300, 2);  // the moving variant, where there is one
        auto* listener = dynamic_cast<FrameListener*>(obj);
        w.run(1600);  // a pulled mace is on the ticker by now
        const bool ticked = listener && w.fps.isRegistered(listener);
        EXPECT_EQ(ticked, k.kind != Kind::Leaf);
        EXPECT_GT(w.content->group()->numChildren(), piecesBefore);

        // The game view destroys its content layer's children; here the one object.
        auto* view = dynamic_cast<BaseView*>(obj);
        view->destroy();
        w.frame();
        EXPECT_EQ(w.content->group()->numChildren(), piecesBefore);
        EXPECT_EQ(w.physics.bodyCount(), bodiesBefore);
        if (listener) {
            EXPECT_FALSE(w.fps.isRegistered(listener));
        }
        w.run(2000);  // nothing left behind comes due
    }
}

TEST(WorldObjects, ObjectsOutlivedByOrOutlivingTheirDisplayObjectsStaySound) {
    for (const KindCase& k : allKinds()) {
        SCOPED_TRACE(k.label);
        World w;
        BasePoolObject* obj = w.make(k);
        const FrameListener* listener = dynamic_cast<FrameListener*>(obj);
        World::place(obj, 160, 300, 2);
        w.run(200);
        // The layer's display group goes first, as a scene's display tree can.
        w.content->group()->clear();
        w.run(2000);
        EXPECT_EQ(w.physics.bodyCount(), 0u);
        // Then the views go without destroy(), as a group's destructor drops them.
        w.content.reset();
        w.run(100);
        EXPECT_FALSE(w.fps.isRegistered(listener));
    }
}

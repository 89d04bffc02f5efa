#include <gtest/gtest.h>

#include <map>

#include "../../AllocationCounter.h"
#include "../../TestSupport.h"
#include "engine/Random.h"
#include "game/core/Display.h"
#include "game/core/Pool.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "engine/Group.h"
#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

using namespace game;

namespace {
// A pooled view that follows the recycle contract (or forgets to hide, when told to).
class Thing : public View {
public:
    int madeIndex = 0;
    int preRecycles = 0;
    bool forgetToHide = false;
    void onCreate(const Options&) override {
        view = Display::newRect(nullptr, 0, 0, Props{});
    }
    void preRecycle() override {
        ++preRecycles;
        pause();
        // Acquire relies on this: an object found still visible on the stack is passed over.
        if (!forgetToHide) view->isVisible = false;
    }
};

// The Clocked base is constructed before root, so the runtime is in place when the first view is
// created.
struct PoolFixture : testing_support::Clocked {
    std::unique_ptr<ViewGroup> root = create<ViewGroup>();
    Pool::Opts opts(int count, const std::string& type = "thing") {
        Pool::Opts o;
        o.parent = root.get();
        o.count = count;
        o.objType = type;
        o.onCreate = [](ViewGroup* parent, int index, const std::string& objType, const std::string& groupType,
                        bool) -> PoolItem {
            Options vo;
            vo.parent = parent;
            vo.type = objType;
            vo.tag = groupType;
            // The parent group owns the view, so the pool is handed a plain pointer.
            Thing* t = add<Thing>(vo);
            t->madeIndex = index;
            return t;
        };
        return o;
    }
};

// The cast is unchecked, so this is only for objects made by the fixture's factory.
int indexOf(BasePoolObject* o) { return static_cast<Thing*>(o)->madeIndex; }
}  // namespace

// Filling the pool stacks objects 1, 2 and 3, so they come off as 3, 2, 1. The fourth acquire
// finds the stack empty and makes number 4.
TEST(Pool, HandsOutLastMadeFirstAndGrowsWhenEmpty) {
    PoolFixture f;
    Pool pool(f.opts(3));
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(indexOf(pool.acquire()), 3);
    EXPECT_EQ(indexOf(pool.acquire()), 2);
    BasePoolObject* one = pool.acquire();
    EXPECT_EQ(indexOf(one), 1);
    EXPECT_FALSE(one->hasRecycled);
    BasePoolObject* four = pool.acquire();
    EXPECT_EQ(indexOf(four), 4);
    EXPECT_EQ(pool.size(), 4);
    // A newly made object comes straight from the factory: running and visible.
    EXPECT_FALSE(four->isPause);
    EXPECT_TRUE(four->displayObject()->isVisible);
}

TEST(Pool, RecycleTwiceIsHarmlessAndRecycleAllPutsEveryObjectBackInOrder) {
    PoolFixture f;
    Pool pool(f.opts(3));
    BasePoolObject* a = pool.acquire();  // 3
    BasePoolObject* b = pool.acquire();  // 2
    // Counted from here because filling the pool has already put each object through preRecycle
    // once.
    int pre = static_cast<Thing*>(a)->preRecycles;
    pool.recycle(a);
    pool.recycle(a);
    EXPECT_EQ(static_cast<Thing*>(a)->preRecycles, pre + 1);
    // Three made, two taken and one returned leaves two; a repeated recycle that pushed again
    // would give three.
    EXPECT_EQ(pool.stackSize(), 2);
    (void)b;
    pool.recycleAll();
    EXPECT_EQ(pool.stackSize(), 3);
    for (BasePoolObject* o : pool.objects()) EXPECT_TRUE(o->hasRecycled);
    // Every one went through preRecycle again, including those already back.
    for (BasePoolObject* o : pool.objects()) EXPECT_GE(static_cast<Thing*>(o)->preRecycles, 2);
    // The order is that of making, not of returning, so the next run again starts with 3.
    EXPECT_EQ(indexOf(pool.acquire()), 3);
    EXPECT_EQ(indexOf(pool.acquire()), 2);
    EXPECT_EQ(indexOf(pool.acquire()), 1);
}

TEST(Pool, AnObjectPutBackStillVisibleIsSkippedForANewOne) {
    PoolFixture f;
    Pool pool(f.opts(2));
    auto* t = static_cast<Thing*>(pool.acquire());  // 2
    t->forgetToHide = true;
    t->resume();
    pool.recycle(t);
    BasePoolObject* next = pool.acquire();
    // The stack held 1 below 2. Object 2 is taken off, found visible and dropped, so 1 is handed
    // out, and the following acquire has to make 3.
    EXPECT_NE(next, t);
    EXPECT_EQ(indexOf(next), 1);
    EXPECT_EQ(indexOf(pool.acquire()), 3);  // the bad one never comes back from the stack
    // The dropped object still counts: 1, 2 and 3 are all in the pool's list.
    EXPECT_EQ(pool.size(), 3);
}

TEST(Pool, DestroyEmptiesThePoolButLeavesTheViewsToTheirGroup) {
    PoolFixture f;
    Pool pool(f.opts(4));
    pool.destroy();
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(f.root->numChildren(), 4);
}

TEST(PoolManager, GroupsPickEachPoolEquallyAndAPoolIsItsOwnGroup) {
    PoolFixture f;
    PoolRegistry registry;
    PoolManager pm(registry, f.rt.random());
    pm.registerPool("small", f.opts(1, "small"), "rock_all");
    pm.registerPool("big", f.opts(12, "big"), "rock_all");
    pm.registerPool("broken", f.opts(1, "broken"), "rock_all");
    pm.registerPool("tall", f.opts(1, "tall"), "rock_all");
    pm.registerPool("glow", f.opts(2, "glow"), "glow");
    f.rt.random().seed(7);
    std::map<std::string, int> picks;
    for (int i = 0; i < 4000; ++i) {
        BasePoolObject* o = pm.acquireByGroup("rock_all");
        ++picks[o->type];
        pm.recycle(o->type, o);
    }
    ASSERT_EQ(picks.size(), 4u);
    for (auto& [type, n] : picks) EXPECT_NEAR(n, 1000, 120) << type;

    BasePoolObject* g = pm.acquireByGroup("glow");
    EXPECT_EQ(g->type, "glow");
    EXPECT_EQ(pm.pool("glow")->stackSize(), 1);
    pm.recycleByGroup("glow");
    EXPECT_EQ(pm.pool("glow")->stackSize(), 2);
    pm.recycleByGroup("no_such_group");  // nothing happens
    pm.destroy("big");
    EXPECT_EQ(pm.pool("big"), nullptr);
    EXPECT_EQ(pm.group("rock_all").size(), 3u);
}

// The registry is what the developer's overlay and the steady-play check read: growth of any
// registered pool, counted past the manager's end, and only live managers listed.
TEST(PoolRegistry, CountsEveryManagersGrowthAndListsTheLiveManagers) {
    PoolFixture f;
    PoolRegistry registry;
    PoolManager first(registry, f.rt.random());
    first.registerPool("small", f.opts(1, "small"));
    {
        PoolManager second(registry, f.rt.random());
        second.registerPool("glow", f.opts(2, "glow"));
        EXPECT_EQ(registry.summary(), (std::vector<std::string>{"small 1/1", "glow 2/2"}));
        second.acquire("glow");
        second.acquire("glow");
        EXPECT_EQ(registry.grown(), 0);
        second.acquire("glow");  // runs dry
        EXPECT_EQ(second.pool("glow")->grown(), 1);
        EXPECT_EQ(registry.grown(), 1);
    }
    first.acquire("small");
    first.acquire("small");
    EXPECT_EQ(registry.grown(), 2);
    EXPECT_EQ(registry.summary(), (std::vector<std::string>{"small 2/0"}));

    // A lone pool counts in the registry it is handed, and only its own growth without one.
    Pool::Opts lone = f.opts(0, "lone");
    Pool uncounted(lone);
    uncounted.acquire();
    lone.registry = &registry;
    Pool counted(lone);
    counted.acquire();
    EXPECT_EQ(uncounted.grown(), 1);
    EXPECT_EQ(registry.grown(), 3);
}

TEST(PoolRegistryDeathTest, StopsWhenDroppedBeforeItsManagers) {
    EXPECT_DEATH(
        {
            auto registry = std::make_unique<PoolRegistry>();
            engine::Random random;
            PoolManager pm(*registry, random);
            registry.reset();
        },
        "PoolRegistry: destroyed before its pool managers");
}

TEST(Pool, NonViewObjectsAreOwnedByTheirPool) {
    testing_support::Clocked c;
    Pool::Opts o;
    o.count = 2;
    o.objType = "block";
    o.onCreate = [](ViewGroup*, int, const std::string& type, const std::string&, bool) -> PoolItem {
        Options bo;
        bo.type = type;
        auto b = create<BasePoolObject>(bo);
        b->pause();
        return b;
    };
    // A weak reference does not keep the object alive, so it can tell whether the pool's end
    // destroyed it.
    engine::Weak<BasePoolObject> first;
    {
        Pool pool(o);
        first = engine::weak(pool.objects()[0]);
        EXPECT_EQ(pool.acquire()->type, "block");
    }
    EXPECT_FALSE(first);  // gone with its pool
}

namespace {
// A pooled view whose making does what play sees: draws a number, lays a body, lays a piece
// of its own straight into its parent's group with a body pinned to its own (as a mace's
// links are), and sits on top of its group; made as a spare it leaves the draw to its first
// use.
class Drawn : public View {
public:
    int madeIndex = 0, variant = 0, drawn = 0;
    engine::DisplayObject* piece = nullptr;
    engine::PhysicsJoint* pin = nullptr;
    void onCreate(const Options& o) override {
        view = Display::newRect(nullptr, 0, 0, Props{});
        engine::FixtureDef box;
        box.polygon = {{-5.f, -5.f}, {5.f, -5.f}, {5.f, 5.f}, {-5.f, 5.f}};
        engine::PhysicsWorld* world = engine::PhysicsWorld::current();
        engine::PhysicsBody* own = world->addBody(view, engine::BodyType::Static, {box});
        piece = Display::newRect(o.parent->group(), 0, 10, Props{});
        engine::PhysicsBody* hanging = world->addBody(piece, engine::BodyType::Dynamic, {box});
        pin = world->newPivotJoint(own, hanging, 0, 5);
        if (!context().pools().preparing()) draw();
    }
    void onFirstUse() override { draw(); }
    void preRecycle() override {
        pause();
        view->isVisible = false;
    }

private:
    void draw() { drawn = runtime().random().next(1000); }
};

struct Handed {
    int index, variant, drawn, after;  // after: the run's next draw once it was handed out
    bool onTop;                        // its piece then its display object on top of the group, its view last
    bool pinned;                       // the piece's joint made
    bool operator==(const Handed& o) const {
        return index == o.index && variant == o.variant && drawn == o.drawn && after == o.after && onTop == o.onTop &&
               pinned == o.pinned;
    }
};
}  // namespace

// A pool that runs dry hands out a spare made ahead exactly as it would have made the object
// then: the same draws in the same order, its view and display object put on top then, its
// body made then; and growing so allocates nothing.
TEST(Pool, SparesGrowAPoolAsMakingWouldHaveWithoutAllocating) {
    for (int variants : {0, 3}) {
        std::vector<Handed> runs[2];
        for (int spares : {0, 6}) {
            testing_support::GameWorld w;
            w.rt.random().seed(11);
            auto root = testing_support::createIn<ViewGroup>(w.context);
            Pool::Opts o;
            o.parent = root.get();
            o.count = 2;
            o.spares = spares;
            o.variants = variants;
            o.objType = "drawn";
            o.registry = &w.context.pools();
            o.random = &w.rt.random();
            o.onCreate = [variants, &w](ViewGroup* parent, int index, const std::string& type, const std::string&,
                                    bool) -> PoolItem {
                // As the game's factories do: an index up to the variants is that variant, a
                // later one draws it.
                int variant = 0;
                if (variants) variant = index <= variants ? index : w.rt.random().next(variants);
                Options vo;
                vo.parent = parent;
                vo.type = type;
                Drawn* d = add<Drawn>(vo);
                d->madeIndex = index;
                d->variant = variant;
                return d;
            };
            // A world that has held as many bodies as a level does, far off: Box2D's own tables
            // have grown already, as they have in play.
            for (int i = 0; i < 40; ++i) {
                engine::FixtureDef box;
                box.polygon = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
                w.physics.addBody(Display::newRect(nullptr, 10000.f + 10.f * i, 0, Props{}), engine::BodyType::Static,
                                  {box});
            }
            Pool pool(o);
            const int childrenBefore = root->group()->numChildren();
            for (int i = 0; i < 7; ++i) {
                alloc_counter::arm(true);
                auto* d = static_cast<Drawn*>(pool.acquire());
                const size_t allocations = alloc_counter::disarm();
                if (spares && i >= 2) {
                    EXPECT_EQ(allocations, 0u) << "growth " << i - 1 << " with " << variants << " variants";
                }
                auto* body = static_cast<engine::PhysicsBody*>(d->view->body);
                ASSERT_NE(body, nullptr);
                w.frame();
                EXPECT_TRUE(body->made());
                engine::Group* g = root->group();
                const int n = g->numChildren();
                const bool onTop = g->child(n - 2) == d->piece && g->child(n - 1) == d->view &&
                                   root->childAt(root->numChildren()) == d;
                const bool pinned = d->pin && body->jointCount() == 1;
                runs[spares ? 1 : 0].push_back({d->madeIndex, d->variant, d->drawn, w.rt.random().next(1000), onTop, pinned});
            }
            EXPECT_EQ(pool.grown(), 5);
            EXPECT_EQ(root->group()->numChildren() - childrenBefore, 10);
            if (spares) {
                EXPECT_GT(pool.sparesLeft(), 0);
            }
        }
        EXPECT_EQ(runs[1], runs[0]) << "with " << variants << " variants";
    }
}

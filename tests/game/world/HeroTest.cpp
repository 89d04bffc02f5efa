/*
 * Tests the hero's jumps, landings, contacts, death, idle behaviour and squash in a small physics
 * world. The fixture owns the world, a root view and one hero, and records the hero's events
 * except moves; tests add static things with a tag and a body. Some tests walk frames so that real
 * contacts happen, others hand the hero a made-up collision to control its exact moment. Most
 * begin with start, which places the hero and holds it still until the first jump.
 */
#include "game/world/Hero.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../TestSupport.h"
#include "engine/Shapes.h"
#include "game/core/View.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/persist/Preferences.h"

using namespace game;

namespace {
// A piece of the world the hero meets: a box with a static body and a tag.
class Thing : public View {
public:
    struct Opts : Options {
        float w = 100, h = 20;
    };
    // The cast is unchecked, so a Thing must be created with its own Opts, as HeroWorld::thing
    // does.
    void onCreate(const Options& options) override {
        const auto& o = static_cast<const Opts&>(options);
        Props p;
        p.w = o.w;
        p.h = o.h;
        view = Display::newRect(nullptr, 0, 0, p);
    }
};

// Physics and context are declared before root, and the destructor drops root first, so the view
// tree goes while the world it uses still exists. The hero is a plain pointer into that tree and
// is invalid once root is reset.
struct HeroWorld : testing_support::Clocked {
    engine::PhysicsWorld physics{rt};
    std::string docs = testing::TempDir() + "hero-prefs";
    GameContext context{rt, docs};
    FPSManager& fps = context.fps();
    Preferences& prefs = context.prefs();
    std::unique_ptr<ViewGroup> root;
    Hero* hero = nullptr;
    std::vector<std::string> events;
    // Filled together with events, so log[1] describes events[1] until a test clears one of the
    // two lists.
    std::vector<HeroEvent> log;

    HeroWorld() {
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        Screen::reset(rt.display);
        context.globals()._PHYSICS_DATA_ = PhysicsData::physicsData(0.25f);
        physics.start();
        ViewGroup::Opts ro;
        ro.context = &context;
        root = create<ViewGroup>(ro);
        Hero::Opts o;
        o.parent = root.get();
        o.type = "hero";
        o.bodyType = engine::BodyType::Dynamic;
        o.scale = 0.7f;
        o.onHeroEvent = HeroEventHandler([this](const HeroEvent& e) {
            // Moves are left out so that tests can compare the whole list of events exactly.
            if (e.kind != HeroEventKind::Move) {
                events.push_back(heroEventName(e.kind));
                log.push_back(e);
            }
        });
        hero = add<Hero>(o);
    }
    ~HeroWorld() { root.reset(); }
    Thing* thing(const std::string& tag, float x, float y, float w = 100, float h = 20, const std::string& body = "") {
        Thing::Opts o;
        o.parent = root.get();
        o.tag = tag;
        o.type = tag;
        o.w = w;
        o.h = h;
        Thing* t = add<Thing>(o);
        t->view->setPosition(x, y);
        engine::FixtureDef f;
        // The body string only chooses the form: empty gives a box of the full size, anything else
        // a circle of half the height. Corners are relative to the thing's centre.
        if (body.empty()) f.polygon = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        else f.radius = h / 2;
        f.friction = 10000;
        f.density = 0;
        // Rocks are category 4 and everything else 8, so the hero's side can tell ground from
        // things it passes through. Mask 1 limits contacts to fixtures of category 1.
        f.categoryBits = tag == "rock_all" ? 4 : 8;
        f.maskBits = 1;
        physics.addBody(t->view, engine::BodyType::Static, {f});
        return t;
    }
    void velocity(float& vx, float& vy) { hero->body->linearVelocity(vx, vy); }
    // Walks the hero's view tree as the game view's frame loop does.
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            // The views are updated after the clock's frame, always by 1/60 s; walk(0) does
            // neither.
            root->update(1 / 60.f);
        }
    }
};
}  // namespace

TEST(Hero, JumpVelocityFollowsThePressLength) {
    // Speed is proportional to the press: 700 times it sideways and 3000 times it upwards. A press
    // of 0.2 gives 140 and -600, negative because y grows downwards.
    struct Case {
        float press, vx, vy;
    } cases[] = {{0.125f, 87.5f, -375.f}, {0.2f, 140.f, -600.f}, {0.15f, 105.f, -450.f}};
    for (const Case& c : cases) {
        HeroWorld w;
        w.hero->start(150, 300);
        w.hero->jump(c.press);
        // Read before any frame runs, so gravity has not yet changed the speed.
        float vx = 0, vy = 0;
        w.velocity(vx, vy);
        EXPECT_NEAR(vx, c.vx, 0.01f) << c.press;
        EXPECT_NEAR(vy, c.vy, 0.01f) << c.press;
        EXPECT_EQ(w.events, std::vector<std::string>{"jump"});
    }
}

TEST(Hero, WaitsAtTheStartThenJumpsOnceUntilItLandsOnARock) {
    HeroWorld w;
    // The rock's top is at 390, well below the hero's start at 200, which leaves room for a jump
    // and a fall.
    w.thing("rock_all", 150, 400, 200, 20);
    w.hero->start(150, 200);
    w.walk(60);
    EXPECT_NEAR(w.hero->view->y, 200, 0.01f) << "the body waits inactive for the first jump";
    w.hero->jump(0.125f);
    w.walk(5);
    w.hero->jump(0.2f);  // airborne: nothing
    EXPECT_EQ(w.events, std::vector<std::string>{"jump"});
    w.walk(120);
    ASSERT_EQ(w.events, (std::vector<std::string>{"jump", "idle"}));
    EXPECT_EQ(w.log[1].other->tag, "rock_all");
    EXPECT_EQ(w.hero->state, HeroState::Idle);
    // The jump has a sideways speed of 87.5, yet the view's x stays close to where it started.
    EXPECT_NEAR(w.hero->view->x, 150, 3.f) << "pinned, give or take the last step";
    w.hero->jump(0.125f);
    EXPECT_EQ(w.events.back(), "jump");
}

TEST(Hero, ARockTouchedWhileRisingDoesNotEndTheJump) {
    HeroWorld w;
    w.hero->start(150, 300);
    // The state is set by hand and no frame runs in this test, so the velocity seen by collision
    // is exactly the one set before it.
    w.hero->state = HeroState::Jump;
    BasePoolObject* rock = w.thing("rock_all", 150, 270, 40, 10);
    engine::CollisionEvent e;
    e.phase = engine::ContactPhase::Began;
    e.other = rock->displayObject();
    // After start the body is inactive until a jump, and this test skips the jump.
    w.hero->body->setActive(true);
    w.hero->body->setLinearVelocity(0, -100);
    w.hero->collision(e);
    EXPECT_EQ(w.hero->state, HeroState::Jump);
    w.hero->body->setLinearVelocity(0, 0);  // exactly level counts as landing
    w.hero->collision(e);
    EXPECT_EQ(w.hero->state, HeroState::Idle);
}

TEST(Hero, ContactsReportOncePerPlacementButSawsEveryTime) {
    HeroWorld w;
    w.hero->start(150, 300);
    // The count is what two contacts within one placement should report: one event for a leaf, a
    // creature or a mace, two for a saw.
    struct Case {
        const char* tag;
        const char* event;
        int times;
    } cases[] = {{"leaf_all", "get_leaf", 1}, {"creature", "hit_creatures", 1}, {"mace", "dead", 1}, {"saw_all", "dead", 2}};
    for (const Case& c : cases) {
        w.events.clear();
        // Placed away from the hero, and no frames run, so only the hand-made contacts reach it.
        Thing* t = w.thing(c.tag, 500, 500, 10, 10);
        engine::CollisionEvent e;
        e.phase = engine::ContactPhase::Began;
        e.other = t->view;
        w.hero->collision(e);
        w.hero->collision(e);
        EXPECT_EQ(w.events, std::vector<std::string>(c.times, c.event)) << c.tag;
        t->resume();  // a new placement clears the mark
        w.hero->collision(e);
        // One more than before for each tag: a leaf goes from 1 to 2, a saw from 2 to 3.
        EXPECT_EQ(static_cast<int>(w.events.size()), c.times + 1) << c.tag;
    }
}

TEST(Hero, PassesThroughEverythingButRocks) {
    HeroWorld w;
    // All four lie on top of each other at 330, between the hero's start at 300 and the rock at
    // 450, so the hero must fall through them to land.
    for (const char* tag : {"leaf_all", "saw_all", "creature", "mace"}) w.thing(tag, 150, 330 + 0, 200, 10);
    w.thing("rock_all", 150, 450, 200, 20);
    w.hero->start(150, 300);
    w.hero->jump(0.125f);
    w.walk(150);
    // The rock's centre at 450, less 10 for half its height and 16 for the hero's radius, gives
    // 424.
    EXPECT_NEAR(w.hero->view->y, 450 - 10 - 16, 1.f);  // came to rest on the rock only
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), "get_leaf"), w.events.end());
}

TEST(Hero, FallingOffReportsDeathEveryFrameAndForbidsJumps) {
    HeroWorld w;
    w.hero->start(150, 300);
    w.hero->jump(0.125f);
    w.walk(120);
    int deaths = static_cast<int>(std::count(w.events.begin(), w.events.end(), "dead"));
    // A single report would also prove the fall; more than ten shows that it repeats while the
    // hero stays fallen.
    EXPECT_GT(deaths, 10);
    EXPECT_TRUE(w.hero->isFallenOff());
    // Forcing Idle removes the airborne state as a reason to refuse, so the refusal must come from
    // having fallen off.
    w.hero->state = HeroState::Idle;
    size_t before = w.events.size();
    w.hero->jump(0.2f);
    // Runs no frames, so only an event raised by jump itself could appear in the range searched
    // below.
    w.walk(0);
    EXPECT_EQ(std::count(w.events.begin() + static_cast<long>(before), w.events.end(), "jump"), 0);
    w.hero->stop();
    w.events.clear();
    w.walk(10);
    EXPECT_TRUE(w.events.empty()) << "stopped: no more deaths";
}

TEST(Hero, StartStandsTheHeroUpright) {
    HeroWorld w;
    w.hero->view->rotation = 370;
    w.hero->start(150, 300);
    // The angle goes on to the next full turn: 370 becomes 720 and not 360, while 0 is already
    // upright and stays.
    EXPECT_FLOAT_EQ(w.hero->view->rotation, 720);
    w.hero->view->rotation = 0;
    w.hero->start(150, 300);
    EXPECT_FLOAT_EQ(w.hero->view->rotation, 0);
}

TEST(Hero, LongIdleHopsTwiceAndTheRollIsCut) {
    HeroWorld w;
    // Wide enough that the rolling hero does not run off its edge.
    w.thing("rock_all", 150, 400, 2000, 20);
    w.hero->start(150, 300);
    w.hero->jump(0.125f);
    w.walk(60);
    ASSERT_EQ(w.hero->state, HeroState::Idle);
    // Idle travel is cut each time it reaches 100 units.
    w.hero->body->setLinearVelocity(300, 0);
    int cuts = 0;
    float last = w.hero->rollBackLong;
    for (int i = 0; i < 120; ++i) {
        w.walk(1);
        EXPECT_LT(std::fabs(w.hero->rollBackLong), 100.f);
        // A fall in size of more than 1 between two frames marks a cut; smaller changes are taken
        // as ordinary rolling.
        cuts += std::fabs(w.hero->rollBackLong) < std::fabs(last) - 1.f;
        last = w.hero->rollBackLong;
    }
    EXPECT_GE(cuts, 1);
    // Idle for 5 s: a hop at 240 and, half a second later, one at 150.
    w.hero->idleTime = 0;
    float lowest = w.hero->view->y;
    // 297 frames are three short of 5 s, so the six frames walked next straddle the moment of the
    // first hop.
    for (int i = 0; i < 60 * 5 - 3; ++i) w.walk(1);
    float y0 = w.hero->view->y;
    w.walk(6);
    EXPECT_LT(w.hero->view->y, y0 - 3) << "the first hop";
    // The second hop comes about 30 frames after the first, so a full second covers it and the
    // return to the rock.
    w.walk(60);
    // With y growing downwards, this says the hero has not ended more than half a unit below where
    // it stood.
    EXPECT_LE(w.hero->view->y, lowest + 0.5f);
    EXPECT_EQ(w.hero->state, HeroState::Idle) << "a hop is not a jump";
}

TEST(Hero, ALandingSquashFlattensTheBallThenSpringsBack) {
    EXPECT_NEAR(Hero::squashAt(0.f, 1.f), Hero::SQUASH_MAX, 1e-6f) << "flat at the touch";
    EXPECT_NEAR(Hero::squashAt(0.f, 0.5f), Hero::SQUASH_MAX * 0.5f, 1e-6f) << "a softer landing, less";
    EXPECT_GT(Hero::squashAt(0.05f, 1.f), Hero::SQUASH_MAX * 0.7f) << "held for the eye to catch";
    // Positive values flatten the ball and negative ones stretch it, so the tallest moment is the
    // smallest value.
    float tallest = 0.f, previous = Hero::SQUASH_MAX;
    // Four samples for each frame at 60 per second, fine enough to show a break in the curve
    // between two frames.
    for (float t = 0.f; t < Hero::SQUASH_TIME; t += 1.f / 240.f) {
        const float k = Hero::squashAt(t, 1.f);
        EXPECT_LE(std::abs(k), Hero::SQUASH_MAX + 1e-6f) << t;
        EXPECT_LT(std::abs(k - previous), 0.05f) << "no jump in the curve at " << t;
        previous = k;
        tallest = std::min(tallest, k);
    }
    EXPECT_LT(tallest, -0.02f) << "it springs up a little past round";
    // Exactly zero outside the squash's time, on both sides, so no trace of it is left in the
    // picture.
    EXPECT_EQ(Hero::squashAt(Hero::SQUASH_TIME, 1.f), 0.f);
    EXPECT_EQ(Hero::squashAt(-0.1f, 1.f), 0.f);
}

TEST(Hero, ItsSquashIsDrawnOnlyTheBodyLandsAndRollsAsWithout) {
    // The same landing twice, the second squashed at every touch: the paths are one.
    auto landing = [](bool squash) {
        // Each run has a world of its own, so nothing carries over from the first landing to the
        // second.
        HeroWorld w;
        w.thing("rock_all", 150, 400, 400, 20);
        w.hero->start(150, 300);
        w.hero->jump(0.2f);
        std::vector<float> path;
        size_t seen = 0;
        bool squashed = false;
        for (int i = 0; i < 90; ++i) {
            w.walk(1);
            // Acts only on a frame that brought new events ending in a landing; without the size
            // check, an old "idle" would squash again on every frame.
            if (squash && w.events.size() > seen && w.events.back() == "idle") {
                w.hero->squash(1.f);
                squashed = true;
            }
            seen = w.events.size();
            float vx = 0, vy = 0;
            w.velocity(vx, vy);
            path.insert(path.end(), {w.hero->view->x, w.hero->view->y, w.hero->view->rotation, vx, vy});
            // The picture shrinks about its centre and is moved down to make up for it: with a
            // radius of 16 and a stretchY of 0.75, dy must be 4, as 4 + 12 = 16.
            const engine::DisplayObject::Nudge& n = w.hero->view->nudge;
            // Its bottom stays where the body's is.
            EXPECT_NEAR(n.dy + Hero::RADIUS * n.stretchY, Hero::RADIUS, 1e-4f);
        }
        // Without this, a run in which the hero never landed would pass with nothing compared.
        EXPECT_EQ(squashed, squash);
        EXPECT_TRUE(w.hero->view->nudge.none()) << "round again";
        return path;
    };
    const std::vector<float> plain = landing(false), squashed = landing(true);
    // The floats are compared exactly: both runs take the same steps, so any influence of the
    // squash on the body would show as a difference.
    EXPECT_EQ(plain, squashed);
}

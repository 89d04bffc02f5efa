/*
 * Places hazards by hand in a running play scene and compares what the scene writes into a
 * PlaySnapshot with the live objects. A Watched world holds a single snap, so each find overwrites
 * what an earlier one returned, and values needed later have to be copied first. In a range, the
 * second number reaches ahead of the hero and the third is a margin that widens it.
 */
#include "game/run/PlaySnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../TestSupport.h"
#include "game/level/Block.h"
#include "game/persist/Preferences.h"
#include "game/run/GameScene.h"
#include "game/run/GameView.h"
#include "game/world/Energy.h"

using namespace game;

namespace {
// The play scene on the virtual clock, a run prepared and waiting for its first jump (nothing
// scrolls), with objects placed by hand.
struct Watched : testing_support::GameWorld {
    GameScene* scene = nullptr;
    PlaySnapshot snap;

    // The flag goes in before the scene is shown, since without it the help overlay would open
    // over the run. The fixed seed makes random choices repeat.
    Watched() {
        context.prefs().putValue("tut_shown", true);
        rt.random().seed(5);
        scenes.gotoScene(Navigator::GAME);
        run(100);
        scene = static_cast<GameScene*>(scenes.getScene(Navigator::GAME));
    }
    GameView& view() { return *scene->gameView; }
    float heroX() { return view().hero->pX; }
    // Position and attribute are set before resume starts the object, and one frame then passes,
    // so a snapshot sees it as the running game does. The pool must hold a Placeable type.
    BasePoolObject* place(const char* pool, float x, float y, int attribute) {
        BasePoolObject* o = view().poolManager->acquire(pool);
        auto* placeable = dynamic_cast<Placeable*>(o);
        EXPECT_TRUE(placeable) << pool;
        placeable->setPosition(x, y);
        placeable->setAttribute(attribute);
        o->resume();
        frame();
        return o;
    }
    // Matches by address. The result points into snap.hazards and holds only until the next
    // snapshot; null means the object was not taken.
    const PlaySnapshot::Hazard* find(const void* id, PlaySnapshot::Range range) {
        scene->snapshot(snap, range);
        for (const PlaySnapshot::Hazard& z : snap.hazards)
            if (z.id == id) return &z;
        return nullptr;
    }
};
}  // namespace

TEST(PlaySnapshot, HoldsTheHeroAndTheRunAsTheGameHasThem) {
    Watched w;
    ASSERT_TRUE(w.scene->made());
    w.scene->snapshot(w.snap, {120.f, 520.f, 0.f});
    EXPECT_EQ(w.snap.run, RunState::Ready);
    ASSERT_TRUE(w.snap.hero.present && w.snap.hero.hasBody);
    const engine::DisplayObject* hero = w.view().hero->view;
    EXPECT_NEAR(w.snap.hero.body.position.x * PlaySnapshot::kUnitsPerMetre, hero->x, 0.01f);
    EXPECT_NEAR(w.snap.hero.body.position.y * PlaySnapshot::kUnitsPerMetre, hero->y, 0.01f);
    EXPECT_FALSE(w.snap.hero.body.enabled) << "the hero waits, inactive, for the first jump";
    EXPECT_EQ(w.snap.hero.pinnedX, w.heroX());
    ASSERT_EQ(w.snap.hero.body.shapeCount, 1);
    EXPECT_TRUE(w.snap.shapes[static_cast<size_t>(w.snap.hero.body.firstShape)].circle);
    EXPECT_TRUE(w.snap.hasEnergy);
    EXPECT_EQ(w.snap.energy, w.view().energy->size);
    EXPECT_FALSE(w.snap.rocks.empty()) << "the start road";
    EXPECT_FALSE(w.snap.blocks.empty());
}

TEST(PlaySnapshot, TakesAnObjectWhenItsExtentMeetsTheRange) {
    Watched w;
    const float at = w.heroX() + 300.f;
    const BasePoolObject* saw = w.place("saw_round", at, 475.f, 1);
    const PlaySnapshot::Hazard* z = w.find(saw, {0.f, 400.f, 0.f});
    ASSERT_TRUE(z);
    EXPECT_EQ(z->kind, PlaySnapshot::HazardKind::Saw);
    // Copied out because the finds below refill the vector z points into.
    const float reach = z->body.reach;
    ASSERT_GT(reach, 5.f);
    // With a reach of 20 the near edge would stand 280 ahead: a range of 281 meets it, 279 misses
    // it, and 261 with a margin of 20 meets it again.
    EXPECT_TRUE(w.find(saw, {0.f, 300.f - reach + 1.f, 0.f})) << "its edge is in";
    EXPECT_FALSE(w.find(saw, {0.f, 300.f - reach - 1.f, 0.f})) << "wholly beyond";
    EXPECT_TRUE(w.find(saw, {0.f, 300.f - reach - 19.f, 20.f})) << "the margin widens the range";

    // A mace is placed by its anchor alone, whatever its chain's reach.
    const BasePoolObject* mace = w.place("mace", w.heroX() + 200.f, 300.f, 1);
    // The limit itself counts as inside: 200 takes the anchor at 200, 199 does not, and 150 plus a
    // margin of 50 does again.
    EXPECT_TRUE(w.find(mace, {0.f, 200.f, 0.f}));
    EXPECT_FALSE(w.find(mace, {0.f, 199.f, 0.f}));
    EXPECT_TRUE(w.find(mace, {0.f, 150.f, 50.f}));
}

TEST(PlaySnapshot, ASwingingMaceBringsItsChainAndAStruckCreatureDropsOut) {
    Watched w;
    const BasePoolObject* mace = w.place("mace", w.heroX() + 150.f, 300.f, 1);
    const PlaySnapshot::Hazard* z = w.find(mace, {120.f, 520.f, 0.f});
    ASSERT_TRUE(z);
    EXPECT_FALSE(z->moving);
    ASSERT_GT(z->linkCount, 1);
    int balls = 0;
    for (int i = 0; i < z->linkCount; ++i) balls += w.snap.links[static_cast<size_t>(z->firstLink + i)].ball;
    EXPECT_EQ(balls, 1);
    EXPECT_TRUE(w.snap.links[static_cast<size_t>(z->firstLink + z->linkCount - 1)].ball) << "the ball comes last";
    ASSERT_GE(z->jointCount, z->linkCount - 1) << "every link hangs from the one above";
    for (int k = 0; k < z->jointCount; ++k) {
        const PlaySnapshot::Joint& j = w.snap.joints[static_cast<size_t>(z->firstJoint + k)];
        // Both numbers count from the hazard's own first link, not from the start of snap.links. A
        // negative a means no link above, expected of Target joints alone.
        EXPECT_GE(j.b, 0);
        EXPECT_LT(j.b, z->linkCount);
        EXPECT_LT(j.a, j.b) << "a joint is told once, from its lower body's side";
        EXPECT_EQ(j.a < 0, j.kind == PlaySnapshot::Joint::Kind::Target);
    }

    BasePoolObject* bat = w.place("bat", w.heroX() + 150.f, 300.f, 2);
    z = w.find(bat, {120.f, 520.f, 0.f});
    ASSERT_TRUE(z);
    EXPECT_EQ(z->kind, PlaySnapshot::HazardKind::Bat);
    EXPECT_TRUE(z->moving) << "attribute 2 flies";
    EXPECT_FALSE(w.scene->struck(bat));
    bat->hit = true;
    EXPECT_TRUE(w.scene->struck(bat));
    EXPECT_FALSE(w.find(bat, {120.f, 520.f, 0.f})) << "a struck creature is no danger";
    EXPECT_FALSE(w.scene->struck(mace)) << "only creatures are struck";
}

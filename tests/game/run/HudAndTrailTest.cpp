/*
 * Checks small display pieces without a game view: the ring shown at a touch, the badge with the
 * best score, and the trail of fading dots that runs from a leaf to the meter. Each test advances
 * a simulated clock and reads positions, scales and tween counts at chosen moments. The dots are
 * tested first with a handler standing in for their pool, then with a real pool feeding a whole
 * trail.
 */
#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "game/core/ViewGroup.h"
#include "game/fx/LeafParticles.h"
#include "game/world/TouchIndicator.h"
#include "game/core/Pool.h"

using namespace game;

namespace {
// The context is declared before fps, because members are initialised in that order and the
// reference is taken from it.
struct Fixture : testing_support::Clocked {
    GameContext context{rt};
    FPSManager& fps = context.fps();
    Fixture() {
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        // Screen is shared by all tests, so it is set from this display before anything is laid
        // out by it.
        Screen::reset(rt.display);
    }
};
}  // namespace

TEST(TouchIndicator, PopsFromThePressAndParksAgain) {
    Fixture f;
    auto ring = testing_support::createIn<TouchIndicator>(f.context);
    // Parked means moved 200 units past the screen's width, not hidden or destroyed.
    EXPECT_FLOAT_EQ(ring->view->x, Screen::WIDTH + 200);
    ring->play(100, 300);
    EXPECT_FLOAT_EQ(ring->view->x, 100);
    EXPECT_FLOAT_EQ(ring->view->xScale, 0.05f);
    f.run(100);  // released already: the pop goes on by itself
    EXPECT_GT(ring->view->xScale, 0.3f);
    ring->play(200, 300);  // a new press starts over at the new point
    EXPECT_FLOAT_EQ(ring->view->x, 200);
    f.run(600);
    EXPECT_FLOAT_EQ(ring->view->x, Screen::WIDTH + 200);
}

TEST(HighScore, TheBestIsSharedByEveryBadgeOfAGameAndByNoOtherGame) {
    Fixture f;
    auto a = testing_support::createIn<HighScore>(f.context);
    a->setScore(0);
    EXPECT_EQ(a->scoreNumber->text(), "0");
    a->setScore(150);
    // The badge keeps the best, so a lower score after 150 changes nothing.
    a->setScore(100);
    EXPECT_EQ(a->scoreNumber->text(), "150");
    HighScore::Opts o;
    // A score given as text is shown as it stands, even below the best; setScore with no value
    // then switches the badge to the shared best.
    o.score = "100";
    auto b = testing_support::createIn<HighScore>(f.context, o);
    EXPECT_EQ(b->scoreNumber->text(), "100");
    b->setScore(std::nullopt);
    EXPECT_EQ(b->scoreNumber->text(), "150");

    // Another game (another context) starts from 0.
    GameContext other(f.rt);
    auto c = testing_support::createIn<HighScore>(other);
    c->setScore(std::nullopt);
    EXPECT_EQ(c->scoreNumber->text(), "0");
    c->setScore(40);
    EXPECT_EQ(c->scoreNumber->text(), "40");
    a->setScore(std::nullopt);
    EXPECT_EQ(a->scoreNumber->text(), "150");
}

// A dot fades once from each start: restarted mid-fade it starts over with one tween, recycled
// mid-fade (its trail cut short) it is reset and its old fade never ends it again later.
TEST(LeafTrail, AGlowFadesOnceFromEachStartAndLeavesNoTweenWhenRecycled) {
    enum class Then { RunOut, RestartMidFade, RecycleMidFade };
    for (Then then : {Then::RunOut, Then::RestartMidFade, Then::RecycleMidFade}) {
        Fixture f;
        auto layer = testing_support::createIn<ViewGroup>(f.context);
        Options o;
        o.parent = layer.get();
        Glow* g = add<Glow>(o);
        int recycled = 0;
        // Takes the pool's place: it counts the requests and does the reset a pool would trigger
        // through preRecycle().
        g->recycleHandler = RecycleHandler([&recycled](const RecycleEvent& e) {
            ++recycled;
            e.target->preRecycle();
        });
        const engine::DisplayObject* v = g->view;
        g->start(10, 20);
        EXPECT_EQ(f.rt.tweens().countFor(v), 1);
        f.run(100);
        EXPECT_LT(g->view->xScale, 1.f);
        if (then == Then::RestartMidFade) {
            g->start(30, 40);
            EXPECT_EQ(f.rt.tweens().countFor(v), 1) << "the old fade is cancelled";
            // 200 ms after the first start but only 100 ms after the second. A surviving first
            // fade would have recycled the dot by now.
            f.run(100);  // past the first fade's end: the dot is still fading from its restart
            EXPECT_EQ(recycled, 0);
            EXPECT_GT(g->view->alpha, 0.1f);
        }
        if (then == Then::RecycleMidFade) {
            // Recycles at once, with no frame in between, so the count and the reset can be
            // checked straight away.
            g->stop();
            EXPECT_EQ(recycled, 1);
            EXPECT_EQ(f.rt.tweens().countFor(v), 0);
            EXPECT_FLOAT_EQ(g->view->xScale, 1.f);
            EXPECT_FLOAT_EQ(g->view->alpha, 1.f);
        }
        f.run(300);
        // All three paths must end with exactly one recycling, whether the fade ran out, was
        // restarted or was cut short.
        EXPECT_EQ(recycled, 1) << static_cast<int>(then);
        EXPECT_EQ(f.rt.tweens().countFor(v), 0);
        EXPECT_FLOAT_EQ(g->view->xScale, 1.f) << "reset by its recycling, not left by a fade";
        EXPECT_FALSE(g->view->isVisible);
        // The group's walks pass a dot by: it keeps the speed it was made with.
        layer->updateSpeed(-200.f);
        EXPECT_FLOAT_EQ(layer->finalSpeed, -200.f);
        EXPECT_FLOAT_EQ(g->finalSpeed, 0.f);
    }
}

TEST(LeafTrail, LaysDotsAlongTheWayAndCompletesOnceAtTheMeter) {
    Fixture f;
    auto layer = testing_support::createIn<ViewGroup>(f.context);
    PoolRegistry registry;
    PoolManager pm(registry, f.rt.random());
    Pool::Opts go;
    go.parent = layer.get();
    go.count = 300;
    go.objType = "glow";
    go.groupType = "glow";
    // The maker wires each new dot to hand itself back to this manager, which it captures by
    // reference, so pm has to outlive the dots' fades.
    go.onCreate = [&pm](ViewGroup* parent, int, const std::string& type, const std::string& tag, bool) -> PoolItem {
        Options o;
        o.parent = parent;
        o.type = type;
        o.tag = tag;
        Glow* g = add<Glow>(o);
        g->recycleHandler = RecycleHandler([&pm](const RecycleEvent& e) { pm.recycle("glow", e.target); });
        return g;
    };
    pm.registerPool("glow", go, "glow");
    struct Case {
        float x0, y0;
        int minDots;
    } cases[] = {{320, 300, 94}, {43, 29, 1}};  // 300 units from the meter; a hair away
    for (const Case& c : cases) {
        auto made = testing_support::createIn<LeafParticles>(f.context);
        LeafParticles& trail = *made;
        int done = 0;
        trail.start(&pm, c.x0, c.y0, 42, 28, [&] { ++done; });
        // Travel time does not depend on distance: near or far, the trail completes between 470
        // and 520 ms.
        f.run(470);
        EXPECT_EQ(done, 0);
        f.run(50);
        EXPECT_EQ(done, 1);
        // Extra time after completion, to show that the callback does not fire again.
        f.run(200);
        EXPECT_EQ(done, 1);
        EXPECT_GE(trail.dotsLaid, c.minDots) << c.x0;
        EXPECT_FALSE(f.fps.isRegistered(&trail)) << "off the frame ticker once done";
    }
}

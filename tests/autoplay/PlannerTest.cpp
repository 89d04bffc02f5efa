#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../TestSupport.h"
#include "autoplay/HazardForecast.h"
#include "autoplay/Planner.h"
#include "autoplay/SituationReader.h"
#include "game/run/GameScene.h"
#include "game/world/Bat.h"
#include "game/world/Hero.h"
#include "game/world/Mace.h"
#include "game/world/Saw.h"
#include "game/world/Spider.h"
#include "game/level/Block.h"
#include "game/run/GameView.h"
#include "game/persist/Preferences.h"

using namespace autoplay;

namespace {
// The game scene on the virtual clock, a run prepared on level 0. (Its own game view: a second
// one would lay its rocks into the same physics world.)
struct Play : testing_support::GameWorld {
    game::GameScene* scene = nullptr;
    game::GameView* view = nullptr;
    SituationReader reader;
    Situation situation;

    Play() {
        context.prefs().putValue("tut_shown", true);
        rt.random().seed(5);
        scenes.gotoScene(game::Navigator::GAME);
        run(100);
        scene = static_cast<game::GameScene*>(scenes.getScene(game::Navigator::GAME));
        view = scene->gameView.get();
    }
    const Situation& read() {
        reader.read(*scene, rt.now(), situation);
        return situation;
    }
    // Presses now and releases after hold frames (delivered in the frames to come).
    void jump(int hold) {
        rt.postTouch(engine::TouchPhase::Began, 160, 300);
        for (int i = 0; i < hold; ++i) frame();
        rt.postTouch(engine::TouchPhase::Ended, 160, 300);
    }
    void untilLanded() {
        for (int i = 0; i < 600 && view->hero->state != game::HeroState::Idle; ++i) frame();
    }
    // One of the pool's objects placed at (x, y) with the attribute and set going; null when the
    // pool gives nothing that can be placed.
    game::BasePoolObject* place(const char* pool, int attribute, float x, float y) {
        game::BasePoolObject* o = view->poolManager->acquire(pool);
        auto* placeable = dynamic_cast<game::Placeable*>(o);
        if (!placeable) return nullptr;
        placeable->setPosition(x, y);
        placeable->setAttribute(attribute);
        o->resume();
        return o;
    }
};
}  // namespace

TEST(Planner, TheModelFollowsTheHeroFrameForFrameThroughARollAndAJump) {
    Play w;
    w.jump(12);  // the first jump wakes the hero and starts the world
    w.frame();
    w.untilLanded();
    w.run(100);  // rolling along the start road
    ASSERT_EQ(w.view->hero->state, game::HeroState::Idle);
    const Situation& s = w.read();
    ASSERT_TRUE(s.worldRunning);

    // A jump of the longest press, released in the 20th frame from now, as the model sees it.
    Planner planner;
    Planner::Plan plan;
    plan.found = true;
    plan.pressAt = 8;
    plan.releaseAt = 20;
    plan.press = 0.2f;
    const auto path = planner.path(s, plan, 90);
    ASSERT_EQ(path.size(), 90u);

    // The same touches in the game; the model's frame k is the game's (k + 1)-th frame from now.
    const float score0 = w.view->score;
    float worst = 0.f;
    bool jumped = false, landed = false;
    for (int k = 0; k < 90; ++k) {
        if (k == plan.pressAt) w.rt.postTouch(engine::TouchPhase::Began, 160, 300);
        if (k == plan.releaseAt) w.rt.postTouch(engine::TouchPhase::Ended, 160, 300);
        w.frame();
        jumped = jumped || w.view->hero->state == game::HeroState::Jump;
        landed = landed || (jumped && w.view->hero->state == game::HeroState::Idle);
        const Situation& now = w.read();
        const float ground = now.hero.x + (w.view->score - score0);
        worst = std::max(worst, std::hypot(ground - path[static_cast<size_t>(k)].second,
                                           now.hero.y - path[static_cast<size_t>(k)].first));
    }
    EXPECT_TRUE(jumped && landed);
    EXPECT_LT(worst, 0.5f) << "the model's hero strays from the game's";
}

TEST(Planner, HazardForecastsMatchTheWorldsOwnMotions) {
    struct Case {
        const char* pool;
        int attribute;
        float x, y;
        Situation::Motion motion;
        float tolerance;
    } cases[] = {
        {"bat", 2, 300, 300, Situation::Motion::Fly, 0.01f},
        {"spider", 1, 300, 200, Situation::Motion::Climb, 0.01f},
        {"mace", 2, 300, 420, Situation::Motion::Pull, 0.2f},
        {"mace", 1, 300, 300, Situation::Motion::Swing, 1.5f},
        {"saw_long", 1, 300, 475, Situation::Motion::Spin, 0.01f},
    };
    for (const Case& c : cases) {
        Play w;  // paused before the first jump: nothing scrolls, the objects move on their own
        game::BasePoolObject* o = w.place(c.pool, c.attribute, c.x, c.y);
        ASSERT_TRUE(o) << c.pool;
        w.run(500);
        HazardForecast forecast;
        forecast.build(w.read(), 200);
        int index = -1;
        for (int i = 0; i < forecast.count(); ++i)
            if (forecast.hazard(i).id == o) index = i;
        ASSERT_GE(index, 0) << c.pool;
        EXPECT_EQ(forecast.hazard(index).motion, c.motion) << c.pool;
        float worst = 0.f;
        for (int k = 0; k < 200; ++k) {
            w.frame();
            for (const Situation::Hazard& z : w.read().hazards)
                if (z.id == o) {
                    const HazardForecast::Pose& p = forecast.pose(index, k);
                    worst = std::max(worst, std::hypot(z.x - p.x, z.y - p.y) + std::fabs(z.angle - p.angle));
                }
        }
        EXPECT_LT(worst, c.tolerance) << c.pool << " attribute " << c.attribute;
    }
}

// A chain is run only as far as its poses are asked for, in a world of its own: asked for a
// frame at a time while another forecast sharing the runs starts a run of its own and runs it
// whole, each gives the very poses of a forecast that ran its chain whole at once.
TEST(Planner, AChainRunAsFarAsAskedGivesThePosesOfAWholeRun) {
    Play w;
    game::BasePoolObject* o = w.place("mace", 1, 300, 300);  // a swinging mace
    ASSERT_TRUE(o);
    w.run(300);
    const Situation s = w.read();
    HazardForecast whole, lazy, other;
    lazy.shareChainsWith(other);
    whole.build(s, 400);
    int index = -1;
    for (int i = 0; i < whole.count(); ++i)
        if (whole.hazard(i).id == o) index = i;
    ASSERT_GE(index, 0);
    ASSERT_EQ(whole.hazard(index).motion, Situation::Motion::Swing);
    EXPECT_FALSE(whole.known(index));
    const float lo = whole.minX(index), hi = whole.maxX(index);  // runs it whole
    EXPECT_TRUE(whole.known(index));
    EXPECT_LT(lo + 10.f, hi) << "the ball swings";

    auto same = [](const HazardForecast::Pose& a, const HazardForecast::Pose& b) {
        return a.x == b.x && a.y == b.y && a.angle == b.angle;
    };
    int mismatches = 0;
    lazy.build(s, 400);
    for (int k = 0; k < 200; ++k) mismatches += !same(lazy.pose(index, k), whole.pose(index, k));
    EXPECT_FALSE(lazy.known(index));
    // Later, the other forecast asks for more than the kept run holds: it runs the chain afresh,
    // whole, while the lazy one's run is still being taken from.
    w.run(30);
    const Situation later = w.read();
    HazardForecast wholeLater;
    wholeLater.build(later, 700);
    other.build(later, 700);
    EXPECT_EQ(other.minX(index), wholeLater.minX(index));
    for (int k = 0; k < 700; ++k) mismatches += !same(other.pose(index, k), wholeLater.pose(index, k));
    for (int k = 200; k < 400; ++k) mismatches += !same(lazy.pose(index, k), whole.pose(index, k));
    for (int k = 0; k < 400; ++k) {
        const b2Transform &a = lazy.transform(index, k), &b = whole.transform(index, k);
        mismatches += !(a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(lazy.minX(index), lo);
    EXPECT_EQ(lazy.maxX(index), hi);
}

// More forecasts sharing the kept runs than the room made for runs each hold a run of their own
// chain: room is made for more, and each still gives the poses of a run of its own.
TEST(Planner, ChainRunsBeyondTheRoomMadeForThemStayTheirOwn) {
    Play w;
    game::BasePoolObject* o = w.place("mace", 1, 300, 300);  // a swinging mace
    ASSERT_TRUE(o);
    w.run(300);
    // Two situations too far apart (300 frames) for a run of one to serve a forecast of the other.
    std::vector<Situation> situations(2);
    situations[0] = w.read();
    w.run(5000);
    situations[1] = w.read();
    std::vector<std::unique_ptr<HazardForecast>> forecasts;
    for (int n = 0; n < 40; ++n) {
        forecasts.push_back(std::make_unique<HazardForecast>());
        if (n > 0) forecasts.back()->shareChainsWith(*forecasts.front());
    }
    // Each before any is asked for a pose, so each starts a run of its own.
    for (size_t n = 0; n < forecasts.size(); ++n) forecasts[n]->build(situations[n % 2], 300);
    HazardForecast whole[2];
    for (int n = 0; n < 2; ++n) whole[n].build(situations[static_cast<size_t>(n)], 300);
    int mismatches = 0, chains = 0;
    for (size_t n = 0; n < forecasts.size(); ++n) {
        HazardForecast& f = *forecasts[n];
        for (int i = 0; i < f.count(); ++i) {
            if (f.hazard(i).motion != Situation::Motion::Swing) continue;
            ++chains;
            for (int k = 299; k >= 0; k -= 13) {
                const HazardForecast::Pose &a = f.pose(i, k), &b = whole[n % 2].pose(i, k);
                mismatches += !(a.x == b.x && a.y == b.y && a.angle == b.angle);
            }
        }
    }
    EXPECT_EQ(chains, 40);
    EXPECT_EQ(mismatches, 0);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "WorldTestSupport.h"
#include "engine/Easing.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/world/Rock.h"

using namespace game;
using namespace world_test;

namespace {
// Attribute 2 is what makes the rock float, so each rock made here can also fall.
Rock* floatingRock(World& w, float x, float y, const char* name = "rock_4cell_01") {
    auto* rock = w.make<Rock>("rock_4cell", "rock_all", name);
    World::place(rock, x, y, 2);
    return rock;
}

// The hero's contact with the rock at a point given from the middle of its top edge.
void touch(World& w, Rock* rock, float dx, float dy,
           engine::ContactPhase phase = engine::ContactPhase::Began) {
    // The view is anchored at the middle of its top edge, so dx and dy are simply added to its
    // position. A dy above zero is a point below that edge.
    engine::CollisionEvent e =
        contact(rock->view, w.hero()->view, rock->view->x + dx, rock->view->y + dy, phase);
    rock->collision(e);
}

// The highest point of a body's outline, relative to the artwork's centre.
float bodyTop(const World& w, const std::string& name) {
    // Y grows downwards, so the highest point is the smallest y. The large start value comes back
    // unchanged if the body has no fixtures.
    float top = 1e9f;
    for (const auto& f : w.context.globals()._PHYSICS_DATA_->get(name)) {
        // A fixture without a shape is a circle around the centre, so its top is at minus the
        // radius.
        if (f.shape.empty()) top = std::min(top, -f.radius);
        // The shape is a flat list of x and y in turn; starting at 1 and stepping by 2 visits the
        // y values only.
        for (size_t i = 1; i < f.shape.size(); i += 2) top = std::min(top, f.shape[i]);
    }
    return top;
}
}  // namespace

TEST(Rock, IsPlacedByItsTopEdgeAndTheHeroRestsOnTheTopOfItsArtwork) {
    // Rocks with a level top, so the hero stays where it lands.
    for (const char* name : {"rock_3cell_01", "rock_5cell_02"}) {
        SCOPED_TRACE(name);
        World w;
        auto* rock = w.make<Rock>("rock_big", "rock_all", name);
        World::place(rock, 160, 400, 1);
        EXPECT_FLOAT_EQ(rock->view->anchorY, 0.f);
        HeroStandIn* hero = w.hero();
        // Stronger gravity lets the hero land and settle well within the two seconds that are run.
        hero->body->setGravityScale(5.f);
        hero->moveTo(160, 250);
        w.run(2000);
        // The outline sits on the artwork, whose top is at the placed y.
        const float surface = 400 + bodyTop(w, name) + frameOf(name).sourceHeight * 0.5f;
        // The outline is measured from the artwork's centre, which lies half its height below the
        // placed edge: a picture 60 tall with an outline top of -30 gives 400 - 30 + 30 = 400.
        EXPECT_NEAR(surface, 400, 0.5f) << "the outline starts at the top of the artwork";
        // The hero's position is its centre, 16 above the surface it rests on, so about 384 here.
        EXPECT_NEAR(hero->view->y, surface - 16, 1.f);
        ASSERT_FALSE(hero->reports.empty());
        EXPECT_EQ(hero->reports.front().other, rock);
    }
}

TEST(Rock, OnlyAttributeTwoFloatsOrFalls) {
    struct Case {
        std::optional<int> attribute;
        bool floats;
    } cases[] = {{std::nullopt, false}, {1, false}, {3, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute ? *c.attribute : 0);
        World w;
        auto* rock = w.make<Rock>("rock_4cell", "rock_all", "rock_4cell_02");
        rock->setPosition(160, 300);
        rock->setAttribute(c.attribute);
        // Comes after the attribute, because the rock is registered for frame updates, or left
        // out, by the time this returns.
        rock->resume();
        EXPECT_EQ(w.fps.isRegistered(rock), c.floats);
        // The names are as seen on the screen: the lowest place has the largest y, so it is
        // tracked with max and the highest with min.
        float lowest = 300, highest = 300;
        // 150 frames are 2.5 s, enough for the 300 ms wait and the whole second of the fall, with
        // a landing every half second.
        for (int i = 0; i < 150; ++i) {
            if (i % 30 == 0) touch(w, rock, 0, 0);  // the hero keeps landing on its top
            w.frame();
            lowest = std::max(lowest, rock->view->y);
            highest = std::min(highest, rock->view->y);
        }
        EXPECT_EQ(highest < 300 || lowest > 300, c.floats);
        EXPECT_EQ(rock->isFalling, c.floats);
        EXPECT_EQ(w.requestsFor(rock) > 0, c.floats);
    }
}

TEST(Rock, FloatsWithinFiveUnitsOfWhereItWasPlacedInStrokesOf1200To1500Ms) {
    World w;
    // One rock serves all four placements, so a base height left over from the previous one would
    // break the band check.
    auto* rock = w.make<Rock>("rock_4cell", "rock_all", "rock_4cell_01");
    std::vector<double> strokes;
    for (float baseY : {300.f, 200.f, 420.f, 260.f}) {
        SCOPED_TRACE(baseY);
        World::place(rock, 160, baseY, 2);
        ASSERT_TRUE(rock->baseY);
        EXPECT_FLOAT_EQ(*rock->baseY, baseY);
        w.frame();
        EXPECT_LE(std::abs(rock->view->y - baseY), 5.f + 1e-4f) << "in the new band from the first frame";
        double lastTurn = -1;
        float lowest = baseY, highest = baseY, previousY = rock->view->y;
        // The last direction in which it really moved. A frame without movement leaves it alone,
        // so a pause at the end of a stroke is not taken for a turn.
        int direction = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            w.frame();
            const float y = rock->view->y;
            ASSERT_LE(std::abs(y - baseY), 5.f + 1e-4f) << "frame " << i;
            lowest = std::max(lowest, y);
            highest = std::min(highest, y);
            const int now = y > previousY ? 1 : y < previousY ? -1 : 0;
            if (now != 0 && direction != 0 && now != direction) {
                // It turned on the frame before this one.
                const double turn = w.rt.now() - w.frameMs;
                // The first turn only starts the measurement, since the movement before it may be
                // part of a stroke.
                if (lastTurn >= 0) strokes.push_back(turn - lastTurn);
                lastTurn = turn;
            }
            if (now != 0) direction = now;
            previousY = y;
        }
        EXPECT_NEAR(lowest, baseY + 5, 1e-3f);
        EXPECT_NEAR(highest, baseY - 5, 1e-3f);
        w.takeBack = nullptr;
        // Ends this placement, so that the next one takes a new base height and a new duration.
        rock->preRecycle();
    }
    // Six seconds hold three whole strokes of 1500 ms even after a partial one of the same length,
    // so four placements give at least 3 × 4 = 12.
    ASSERT_GE(strokes.size(), 12u);
    for (double ms : strokes) {
        // A turn is seen only when a frame runs, so a stroke can measure up to one frame, about 17
        // ms, too short or too long.
        EXPECT_GE(ms, 1200 - 17);
        EXPECT_LE(ms, 1500 + 17);
    }
    // A new duration is drawn at every placement.
    EXPECT_GT(
        *std::max_element(strokes.begin(), strokes.end()) - *std::min_element(strokes.begin(), strokes.end()),
        17);
}

TEST(Rock, OnlyALandingOnItsTopStartsTheFallAndOnly300MsLater) {
    // The artwork's size gives the contact points for the side and the underside.
    const float w4 = frameOf("rock_4cell_01").sourceWidth, h4 = frameOf("rock_4cell_01").sourceHeight;
    struct Case {
        const char* what;
        float dx, dy;  // from the middle of the top edge
        engine::ContactPhase phase;
        bool byHero;
        bool falls;
    } cases[] = {
        {"on the top", 0, 0, engine::ContactPhase::Began, true, true},
        {"just under the top edge", 10, 4.9f, engine::ContactPhase::Began, true, true},
        {"more than 5 below the top", 0, 5.1f, engine::ContactPhase::Began, true, false},
        {"the side", w4 * 0.5f, h4 * 0.5f, engine::ContactPhase::Began, true, false},
        {"the underside", 0, h4, engine::ContactPhase::Began, true, false},
        {"the end of a contact", 0, 0, engine::ContactPhase::Ended, true, false},
        {"something else", 0, 0, engine::ContactPhase::Began, false, false},
    };
    // The limit is 5 units below the top edge: a contact at 4.9 still counts as a landing and one
    // at 5.1 does not. The last two cases touch the very top and fail for their phase or for who
    // touches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Rock* rock = floatingRock(w, 160, 300);
        auto* leaf = w.make<Leaf>("leaf_small", "leaf_all");
        w.frame();
        engine::DisplayObject* by = c.byHero ? w.hero()->view : leaf->view;
        engine::CollisionEvent e =
            contact(rock->view, by, rock->view->x + c.dx, rock->view->y + c.dy, c.phase);
        rock->collision(e);
        // Pending is set at once by the contact, long before isFalling changes.
        EXPECT_EQ(rock->fallPending(), c.falls);
        // Checks at 280 and 300 ms enclose the start of the fall, and the rock must go on floating
        // until then.
        w.run(280);
        EXPECT_FALSE(rock->isFalling);
        EXPECT_TRUE(rock->floating);
        w.run(20);
        EXPECT_EQ(rock->isFalling, c.falls);
        EXPECT_EQ(rock->floating, !c.falls);
    }
}

TEST(Rock, FallsOnceFromWhereItIsToTenBelowTheBottomInOneSecondSpeedingUp) {
    World w;
    Rock* rock = floatingRock(w, 160, 300);
    // Lets the float carry the rock off its placed height, so that a fall starting from the base
    // instead of the present height would show.
    w.run(400);
    touch(w, rock, 0, 0);
    const double contactAt = w.rt.now();
    w.run(200);
    // Comes 200 ms into the wait. If it restarted the wait, the fall would begin about 500 ms
    // after the first contact and miss the check for 300.
    touch(w, rock, 5, 1);  // a second landing before the fall has started
    while (!rock->isFalling) w.frame();
    EXPECT_NEAR(w.rt.now() - contactAt, 300, 17);
    const float fromY = rock->view->y;
    EXPECT_FLOAT_EQ(rock->fallingAnimator->b, fromY);
    // The fall ends 10 below the bottom of the screen, so the rock's top edge really passes it and
    // the recycling request can follow.
    const float change = Screen::BOTTOM + 10 - fromY;

    float elapsed = 0, previousY = fromY, previousStep = 0;
    int framesAsking = 0, frames = 0;
    while (w.requestsFor(rock) < 3) {
        w.frame();
        // Bounds the loop: the fall takes about 60 frames, and three more requests fit well within
        // 90.
        ASSERT_LT(++frames, 90) << "never asked to be recycled";
        // Adds up the same frame times that the fall uses and stops at 1, the length of the curve
        // in seconds.
        elapsed = std::min(elapsed + w.fps.lastDt(), 1.f);
        const float y = rock->view->y;
        // One curve from start to end: a second start would have begun it again.
        ASSERT_NEAR(y, engine::Easing::inQuad(elapsed, fromY, change, 1.f), 1e-2f) << elapsed;
        // Halfway in time is a quarter of the way down, as 0.5 × 0.5 = 0.25. It is checked only on
        // a frame that comes close enough to half a second.
        if (std::abs(elapsed - 0.5f) < 0.005f) {
            EXPECT_NEAR(y, fromY + change * 0.25f, 1e-2f);
        }
        // The last step is cut short by the end of the curve, so it may be smaller than the one
        // before and is not compared.
        if (elapsed < 1.f) {
            EXPECT_GT(y - previousY, previousStep) << "speeding up";
        }
        previousStep = y - previousY;
        previousY = y;
        // The position is the top edge, so the rock asks only when all of it is below the screen.
        EXPECT_EQ(w.requestsFor(rock) > 0, y > Screen::BOTTOM);
        framesAsking += w.requestsFor(rock) > 0;
    }
    // Three requests on three frames also shows that it does not ask twice on one frame.
    EXPECT_EQ(framesAsking, 3) << "it asks on every frame until taken back";

    rock->preRecycle();
    EXPECT_FALSE(rock->floating);
    EXPECT_FALSE(rock->isFalling);
    // The base height and the attribute become empty, not zero, so a rock waiting for reuse has no
    // placement at all.
    EXPECT_FALSE(rock->baseY);
    EXPECT_FALSE(rock->attribute);
    EXPECT_FALSE(w.fps.isRegistered(rock));
}

TEST(Rock, RecyclingCancelsAPendingFall) {
    World w;
    Rock* rock = floatingRock(w, 160, 300);
    touch(w, rock, 0, 0);
    // A third of the 300 ms wait has passed when the rock is recycled.
    w.run(100);
    rock->preRecycle();
    EXPECT_FALSE(rock->fallPending());
    World::place(rock, 160, 250, 2);
    // The old fall would have come due about 200 ms into this run, on a rock that now belongs to a
    // new placement.
    w.run(600);
    EXPECT_FALSE(rock->isFalling);
    EXPECT_TRUE(rock->floating);
    EXPECT_LE(std::abs(rock->view->y - 250), 5.f + 1e-4f);
}

// Tools that photograph a stone's wobble wait for its "sinking" event: one a landing, written
// only with the debug log, so plain traces stay as they were.
TEST(Rock, ALandingThatStartsTheFallIsTracedOnceWithTheDebugLogOnly) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "plain");
        const std::string path = ::testing::TempDir() + "rock-sinking-trace.jsonl";
        ASSERT_TRUE(engine::Trace::open(path));
        engine::Log::setEnabled(debug);
        {
            // The block ends the world before the log is switched off and the trace is closed, so
            // the file is complete when it is read.
            World w;
            Rock* rock = floatingRock(w, 160, 300);
            touch(w, rock, 0, 0);
            w.frame();
            touch(w, rock, 5, 0);  // a second contact while the fall is pending
            touch(w, rock, 0, 6);  // below the top: no landing
            // Passes the 300 ms of the wait, so a second event written when the fall starts would
            // be counted too.
            w.run(400);
        }
        // The setting is shared by the whole process, so it is put back for the tests that follow.
        engine::Log::setEnabled(false);
        engine::Trace::close();
        int sinking = 0;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"type\":\"rock\"") != std::string::npos) {
                ++sinking;
                EXPECT_NE(line.find("\"event\":\"sinking\""), std::string::npos) << line;
                EXPECT_NE(line.find("\"kind\":\"rock_4cell\""), std::string::npos) << line;
            }
        // The three contacts leave one line with the debug log, since the second meets a pending
        // fall and the third is 6 below the top. Without the log there is none.
        EXPECT_EQ(sinking, debug ? 1 : 0);
    }
}

TEST(Rock, AHeroLandingOnAFloatingRockIsCarriedDownWithIt) {
    World w;
    Rock* rock = floatingRock(w, 160, 350, "rock_5cell_02");
    HeroStandIn* hero = w.hero();
    hero->body->setGravityScale(5.f);
    hero->moveTo(160, 300);
    // Real physics decides the moment of landing, so the loop waits for the first report, and the
    // time limit ends it if none comes.
    while (hero->reports.empty()) {
        w.frame();
        ASSERT_LT(w.rt.now(), 2000) << "the hero never landed";
    }
    const double landedAt = w.rt.now();
    EXPECT_EQ(hero->reports.front().event, "landed");
    while (!rock->isFalling) {
        w.frame();
        ASSERT_LT(w.rt.now() - landedAt, 400) << "the rock did not fall";
    }
    EXPECT_NEAR(w.rt.now() - landedAt, 300, 17);
    // The rock drops away under the hero, which keeps falling onto its top: never into it.
    const float rockFrom = rock->view->y, heroFrom = hero->view->y;
    for (int i = 0; i < 30; ++i) {
        w.frame();
        // The hero's centre must stay at least its radius of 16 above the rock's top edge; one
        // unit is allowed for the physics step.
        ASSERT_LE(hero->view->y, rock->view->y - 16 + 1.f) << "frame " << i;
    }
    // Thirty frames are half of the fall's second and so cover a quarter of its distance.
    EXPECT_GT(rock->view->y - rockFrom, 40.f);
    // Shows that the hero comes down too, though it may lag behind the rock.
    EXPECT_GT(hero->view->y - heroFrom, (rock->view->y - rockFrom) * 0.5f);
}

// A sinking stone looks cracked and wobbles between the landing and its fall; both are in its
// picture alone: the frame keeps the solid stone's box, and the body, the place and the
// landing test never see the wobble.
TEST(Rock, ASinkingStoneShowsItsCrackedTwinAndWobblesOnlyInItsPicture) {
    World w;
    auto* solid = w.make<Rock>("rock_4cell", "rock_all", "rock_4cell_01");
    // Attribute 1 makes this the solid rock that the floating one is compared with.
    World::place(solid, 60, 300, 1);
    Rock* rock = floatingRock(w, 160, 300);
    auto frameName = [](Rock* r) {
        // A rock's view is an image, which the unchecked cast relies on; the sheet turns its frame
        // index into a name.
        auto* image = static_cast<engine::Image*>(r->view);
        return r->sheetInfo->frame(image->frameIndex())->name;
    };
    EXPECT_EQ(frameName(solid), "rock_4cell_01");
    EXPECT_FALSE(solid->showsSinking());
    EXPECT_EQ(frameName(rock), "sinking_rock_4cell_01");
    EXPECT_TRUE(rock->showsSinking());
    // Equal boxes matter because placing and the landing test work from the view's size and
    // anchor, whichever picture is shown.
    EXPECT_FLOAT_EQ(rock->view->width(), solid->view->width());
    EXPECT_FLOAT_EQ(rock->view->height(), solid->view->height());

    auto bodyAtPlace = [](Rock* r) {
        // The body's position is in the physics world's own units; kScale turns it into display
        // units before it is compared with the view.
        const engine::BodyState st = r->body->state();
        return std::abs(st.position.x * engine::PhysicsWorld::kScale - r->view->x) < 1e-3f &&
               std::abs(st.position.y * engine::PhysicsWorld::kScale - r->view->y) < 1e-3f && st.angle == 0.f;
    };
    w.run(200);
    EXPECT_TRUE(rock->view->nudge.none()) << "no wobble before a landing";
    touch(w, rock, 0, 0);
    float widest = 0.f;
    // Seventeen frames are about 283 ms, so every check in the loop falls before the rock starts
    // to drop.
    for (int i = 0; i < 17; ++i) {  // the 300 ms before the fall
        w.frame();
        widest = std::max(widest, std::abs(rock->view->nudge.dx));
        EXPECT_LE(std::abs(rock->view->nudge.dx), Rock::WOBBLE_SHIFT + 1e-4f);
        EXPECT_LE(std::abs(rock->view->nudge.rotation), Rock::WOBBLE_TURN + 1e-4f);
        ASSERT_TRUE(bodyAtPlace(rock));
        // The landing test reads the rock's own coordinates, wobble or not.
        const engine::Point top = rock->view->contentToLocal(rock->view->x, rock->view->y);
        // The rock's own position is the middle of its top edge, local (0, 0). A wobble that
        // entered this conversion would move the point and could change which contacts count as
        // landings.
        ASSERT_NEAR(top.x, 0.f, 1e-3f);
        ASSERT_NEAR(top.y, 0.f, 1e-3f);
    }
    // The limits above would also hold for a rock that never moved, so this asks for at least half
    // of the full shift.
    EXPECT_GT(widest, Rock::WOBBLE_SHIFT * 0.5f) << "it shakes visibly before it goes";
    while (!rock->isFalling) w.frame();
    // The fade is given in seconds, hence the factor of 1000; the extra 20 ms make sure a frame
    // runs after its end.
    w.run(Rock::WOBBLE_FADE * 1000.0 + 20.0);
    EXPECT_TRUE(rock->view->nudge.none()) << "still once it has dropped away";
    EXPECT_TRUE(bodyAtPlace(rock));

    rock->preRecycle();
    // Recycling brings back the solid picture at once, so a later placement with another attribute
    // does not begin cracked.
    EXPECT_EQ(frameName(rock), "rock_4cell_01");
    EXPECT_TRUE(rock->view->nudge.none());
    World::place(rock, 160, 300, 1);
    EXPECT_FALSE(rock->showsSinking()) << "placed again as solid ground";
}

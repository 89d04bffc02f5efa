/*
 * Checks a mace, a chain of links 16 apart with a ball under the last one, in its two ways of
 * moving: placed with attribute 1 it swings from its top link, with attribute 2 it is pulled up
 * and let down in a straight line. Positions are worked out from the point the mace is placed at
 * and compared frame by frame. Several tests take the same mace from a pool of one, give it back
 * and place it again, so that whatever the first use left behind would show in the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "WorldTestSupport.h"
#include "game/world/Mace.h"

using namespace game;
using namespace world_test;

namespace {
float ballHeight() { return frameOf("mace_01").sourceHeight; }

// The ball's y when the chain hangs straight above the point y.
float ballYAt(float y) { return y - 16 + 8 + ballHeight() * 0.5f - 2; }

void expectStraightAbove(Mace* m, float x, float y, float within) {
    // The ball is the extra last entry of links and has its own spacing, so the loop stops before
    // it. With 35 links and y at 300, the first is at -260 and the last at 284.
    const int n = m->chainLength();
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(m->links[static_cast<size_t>(i)]->x, x, within) << "link " << i + 1;
        EXPECT_NEAR(m->links[static_cast<size_t>(i)]->y, y - n * 16 + i * 16, within) << "link " << i + 1;
    }
    EXPECT_NEAR(m->mace->x, x, within);
    EXPECT_NEAR(m->mace->y, ballYAt(y), within);
}
}  // namespace

TEST(Mace, IsAScreenHighChainOfLinksWithTheBallWeldedUnderIt) {
    World w;
    auto* mace = w.make<Mace>("mace", "mace");
    const int n = static_cast<int>(std::floor(Screen::HEIGHT / 16));
    ASSERT_EQ(mace->chainLength(), n);
    ASSERT_EQ(mace->links.size(), static_cast<size_t>(n + 1));
    EXPECT_EQ(mace->links.back(), mace->mace);
    for (int i = 0; i < n; ++i) {
        engine::Image* link = mace->links[static_cast<size_t>(i)];
        EXPECT_EQ(link->name, "link");
        // The links hang in the content group, not in the mace's own group, which stays empty. The
        // owner lookup is what leads from a touched link back to its mace.
        EXPECT_EQ(link->parent(), w.content->group());
        EXPECT_EQ(PhysicObject::ownerOf(link), mace);
        // Until it is placed, the chain waits two screen widths across, with its first link at y
        // 0.
        EXPECT_FLOAT_EQ(link->x, Screen::WIDTH * 2);
        EXPECT_FLOAT_EQ(link->y, i * 16.f);
    }
    const float lastY = mace->links[static_cast<size_t>(n - 1)]->y;
    EXPECT_EQ(mace->mace->name, "mace_cir");
    EXPECT_EQ(PhysicObject::ownerOf(mace->mace), mace);
    EXPECT_FLOAT_EQ(mace->mace->y, lastY + 8 + ballHeight() * 0.5f - 2);
    EXPECT_FLOAT_EQ(mace->baseY, lastY + 8);
    EXPECT_EQ(mace->group()->numChildren(), 0);

    World::place(mace, 160, 300, 1);
    expectStraightAbove(mace, 160, 300, 1e-3f);
    EXPECT_FLOAT_EQ(mace->anchorX(), 160);
    EXPECT_FLOAT_EQ(mace->anchorY(), 300 - n * 16.f);
    EXPECT_NEAR(mace->mace->y - ballHeight() * 0.5f, 300 - 10, 1e-3f)
        << "the ball's top is 10 above the point";
}

TEST(Mace, SwingsLikeAPendulumFromItsAnchorAndStartsEverySwingAsANewOne) {
    World w;
    std::unique_ptr<Pool> pool = w.pool({"mace", Kind::Mace, "mace", "mace", ""}, 1);
    // A pool of one has nothing else to hand out, so the second placement is sure to meet the body
    // states left by the first.
    const BasePoolObject* only = pool->objects().front();
    // The ball's way through the first swing: the same mace placed again, taken back mid-swing,
    // swings as it did new.
    std::vector<std::pair<float, float>> firstWay;
    for (int placement = 1; placement <= 2; ++placement) {
        SCOPED_TRACE(placement);
        auto* mace = static_cast<Mace*>(pool->acquire());
        ASSERT_EQ(mace, only);
        mace->setPosition(160, 300);
        // Straight, upright and at rest, however it was moving when it was taken back.
        expectStraightAbove(mace, 160, 300, 1e-3f);
        for (engine::Image* link : mace->links) {
            auto* b = static_cast<engine::PhysicsBody*>(link->body);
            // Starting from 1 makes sure that the zeros below were really written by the call.
            float vx = 1, vy = 1;
            b->linearVelocity(vx, vy);
            ASSERT_EQ(link->rotation, 0.f);
            ASSERT_EQ(vx, 0.f);
            ASSERT_EQ(vy, 0.f);
            ASSERT_EQ(b->angularVelocity(), 0.f);
        }
        mace->setAttribute(1);
        mace->resume();
        auto* ball = static_cast<engine::PhysicsBody*>(mace->mace->body);
        float vx = 0, vy = 0;
        ball->linearVelocity(vx, vy);
        // Read before any frame has run, so this is the push given by resume() itself, not yet
        // changed by gravity or the chain.
        EXPECT_FLOAT_EQ(vx, -300.f);
        EXPECT_FLOAT_EQ(vy, 0.f);

        // Measured while the chain is still straight, which makes it the full reach for the check
        // inside the loop.
        const float length = mace->mace->y - mace->links.front()->y;
        float leftmost = 160, rightAfter = -1e9f;
        int leftmostFrame = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            w.frame();
            const float x = mace->mace->x;
            if (x < leftmost) {
                leftmost = x;
                leftmostFrame = i;
            }
            // While the ball moves left, leftmostFrame keeps up with i and nothing is recorded.
            // Only once it has been without a new leftmost point for over 30 frames does its way
            // back count.
            if (i > leftmostFrame + 30) rightAfter = std::max(rightAfter, x);
            if (placement == 1) {
                firstWay.emplace_back(x, mace->mace->y);
            } else {
                ASSERT_NEAR(x, firstWay[static_cast<size_t>(i)].first, 1e-3f) << "frame " << i;
                ASSERT_NEAR(mace->mace->y, firstWay[static_cast<size_t>(i)].second, 1e-3f) << "frame " << i;
            }
            if (i == 6) {
                // Seven frames at 300 a second cover at most 35 units, so 20 leaves room for the
                // chain's pull.
                EXPECT_LT(x, 160 - 20) << "set off to the left";
            }
            // The top of the chain stays where the anchor holds it.
            ASSERT_NEAR(mace->links.front()->x, 160, 1.f) << i;
            ASSERT_NEAR(mace->links.front()->y, mace->anchorY(), 1.f) << i;
            // The ball stays within the chain's reach (a chain of pivots gives a little).
            ASSERT_LE(std::hypot(x - mace->links.front()->x, mace->mace->y - mace->links.front()->y),
                      length * 1.03f)
                << i;
        }
        EXPECT_LT(leftmost, 160 - 150);
        EXPECT_GT(leftmostFrame, 30);
        EXPECT_GT(rightAfter, leftmost + 150) << "and back again";

        // Taken back while it sweeps to the right, with its links turned.
        for (int i = 0; i < 10 * 60 && vx < 120; ++i) {
            w.frame();
            ball->linearVelocity(vx, vy);
        }
        ASSERT_GE(vx, 120);
        pool->recycle(mace);
    }
}

TEST(Mace, APulledMaceWaitsThenRisesOutOfSightAndComesBackWithHalfSecondPauses) {
    World w;
    std::unique_ptr<Pool> pool = w.pool({"mace", Kind::Mace, "mace", "mace", ""}, 1);
    const BasePoolObject* only = pool->objects().front();
    std::set<int> startSteps;
    for (int placement = 0; placement < 8; ++placement) {
        SCOPED_TRACE(placement);
        auto* mace = static_cast<Mace*>(pool->acquire());
        ASSERT_EQ(mace, only);
        World::place(mace, 160, 300, 2);
        const double placedAt = w.rt.now();
        const float pullRange = 300 + 3 * ballHeight();
        EXPECT_FLOAT_EQ(mace->pullRange, pullRange);

        // Straight and still until the pull starts.
        while (mace->anchorY() == 300 - mace->chainLength() * 16.f) {
            w.frame();
            ASSERT_LT(w.rt.now() - placedAt, 1600) << "never started";
            expectStraightAbove(mace, 160, 300, 0.2f);
        }
        // The movement is seen at the end of its first frame, so the pull began one frame earlier.
        const double startedAt = w.rt.now() - w.frameMs;
        const double wait = startedAt - placedAt;
        EXPECT_GE(wait, 900 - 1e-6);
        // The wait is a multiple of 300 ms, give or take a frame: 900, 1200 or 1500, which is 3, 4
        // or 5 steps.
        const int step = static_cast<int>(std::lround(wait / 300));
        EXPECT_NEAR(wait, step * 300, 17);
        EXPECT_GE(step, 3);
        EXPECT_LE(step, 5);
        startSteps.insert(step);

        struct At {
            // Two seconds up, half a second at the top, two seconds down and half a second at the
            // bottom, measured at the end of each part.
            double ms;  // since the pull started
            float point;
        } timeline[] = {{2000, 300 - pullRange}, {2500, 300 - pullRange}, {4500, 300}, {5000, 300}};
        for (const At& at : timeline) {
            // Each run goes to a time counted from the start of the pull, so rounding to whole
            // frames does not add up from one part to the next.
            w.run(startedAt + at.ms - w.rt.now());
            expectStraightAbove(mace, 160, at.point, 0.2f);
        }
        w.run(200);
        EXPECT_LT(mace->mace->y, ballYAt(300) - 1) << "rising again";
        // At the top the whole ball is above the content area.
        EXPECT_LT(ballYAt(300 - pullRange) + ballHeight() * 0.5f, Screen::TOP);
        pool->recycle(mace);
    }
    EXPECT_GT(startSteps.size(), 1u) << "the wait is drawn at every placement";
}

TEST(Mace, RecyclingStopsThePullAndParksTheChain) {
    World w;
    std::unique_ptr<Pool> pool = w.pool({"mace", Kind::Mace, "mace", "mace", ""}, 1);
    auto* mace = static_cast<Mace*>(pool->acquire());
    World::place(mace, 160, 300, 2);
    EXPECT_TRUE(mace->pulling());
    w.run(300);  // still waiting to rise
    pool->recycle(mace);
    EXPECT_FALSE(mace->pulling());
    EXPECT_FALSE(w.fps.isRegistered(mace));
    EXPECT_FALSE(mace->attribute);
    // Longer than the longest wait of 1500 ms, so a pull that outlived the recycling would have
    // moved the chain by now.
    w.run(3000);
    EXPECT_FLOAT_EQ(mace->anchorX(), Screen::WIDTH * 2);
    // A recycled chain ends at y 0, whereas a new one begins there.
    EXPECT_FLOAT_EQ(mace->anchorY(), -mace->chainLength() * 16.f);
    expectStraightAbove(mace, Screen::WIDTH * 2, 0, 0.5f);
}

// A pulled chain is put straight every frame: only the ball, which kills, is in the world. The
// same mace placed again to swing has every link back in it.
TEST(Mace, APulledChainHasOnlyItsBallInTheWorldAndASwingingOneAllOfIt) {
    World w;
    std::unique_ptr<Pool> pool = w.pool({"mace", Kind::Mace, "mace", "mace", ""}, 1);
    auto* mace = static_cast<Mace*>(pool->acquire());
    auto bodyOf = [](engine::Image* link) { return static_cast<engine::PhysicsBody*>(link->body); };
    World::place(mace, 160, 300, 2);
    w.run(1000);
    // Neither switching the physics back on nor resuming may bring the links of a pulled chain
    // back into the world.
    mace->pausePhysic(false);  // as a resumed world does
    mace->resume();
    w.run(1500);  // rising
    for (engine::Image* link : mace->links) EXPECT_EQ(bodyOf(link)->isActive(), link == mace->mace);
    pool->recycle(mace);
    // In the pool the ball is out of the world too, so a parked mace cannot touch anything.
    for (engine::Image* link : mace->links) EXPECT_FALSE(bodyOf(link)->isActive());

    auto* again = static_cast<Mace*>(pool->acquire());
    ASSERT_EQ(again, mace);
    World::place(mace, 160, 300, 1);
    for (engine::Image* link : mace->links) EXPECT_TRUE(bodyOf(link)->isActive());
    w.run(500);
    EXPECT_LT(mace->mace->x, 160 - 20) << "swinging on its chain";
    EXPECT_NEAR(mace->links.front()->x, 160, 1.f) << "from the anchor";
}

TEST(Mace, ScrollsAsOneChain) {
    World w;
    auto* mace = w.make<Mace>("mace", "mace");
    World::place(mace, 160, 300, 2);  // still for the first 0.9 s
    for (int i = 0; i < 30; ++i) {
        w.frame();
        w.walk(mace, -120.f);
    }
    // Thirty frames at 120 a second move it 60 to the left. The half second is shorter than the
    // shortest wait, so nothing but the scrolling has moved the chain.
    EXPECT_NEAR(mace->anchorX(), 160 - 60, 0.01f);
    for (engine::Image* link : mace->links) ASSERT_NEAR(link->x, mace->anchorX(), 0.1f);
}

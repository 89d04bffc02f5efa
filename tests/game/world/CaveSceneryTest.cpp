/*
 * Checks how floor and ceiling pieces are laid out, scrolled and given back, with pools supplying
 * the pieces. CaveWorld hangs a Floor and a Ceiling on the same content; build lays out a stretch
 * of pieces, each step moves them, and a piece that reaches its offset returns to its pool. reset
 * returns them all, and the loops here call it before each new build. Layouts are partly random,
 * so the tests check bounds and pool counts rather than exact places.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WorldTestSupport.h"
#include "engine/ImageSheet.h"
#include "game/world/Ceiling.h"
#include "game/world/Floor.h"
#include "game/world/Rope.h"
#include "game/world/Spike.h"

namespace {

using namespace game;
using world_test::World;

struct CaveWorld : World {
    Floor* floor = nullptr;
    Ceiling* ceiling = nullptr;
    CaveWorld() {
        Options o;
        o.parent = content.get();
        floor = add<Floor>(o);
        ceiling = add<Ceiling>(o);
    }
    // The game view's walk of its background layer.
    void step(float speed) {
        // The speed is set before the update, so this frame already moves by it. update takes
        // seconds, hence the division by 1000.
        frame();
        content->updateSpeed(speed);
        content->update(static_cast<float>(frameMs / 1000.0));
    }
    static std::vector<Spike*> shown(Pool* p) {
        std::vector<Spike*> out;
        // objects() lists pieces in use and free ones alike; hasRecycled marks those lying in the
        // pool.
        for (BasePoolObject* o : p->objects())
            if (!o->hasRecycled) out.push_back(static_cast<Spike*>(o));
        return out;
    }
    std::string frameOf(const Spike* s) const {
        auto* img = static_cast<const engine::Image*>(s->view);
        // frameIndex counts from 1 and the vector from 0.
        return img->sheet()->frames[static_cast<size_t>(img->frameIndex() - 1)].name;
    }
};

struct Cave : ::testing::Test, CaveWorld {};

class ScreenWidth : public ::testing::TestWithParam<float>, public CaveWorld {
protected:
    // Floor and ceiling already exist when this runs, so build must read the width when it is
    // called. WIDTH is shared state, which is why TearDown puts it back.
    void SetUp() override { Screen::WIDTH = GetParam(); }
    void TearDown() override { Screen::reset(rt.display); }
};

TEST_P(ScreenWidth, FloorFillsToOneAndAHalfWidthsStandingOnTheBottom) {
    floor->build();
    const float limit = Screen::WIDTH * 1.5f;
    std::vector<Spike*> teeth = shown(floor->poolManager->pool("rock"));
    ASSERT_FALSE(teeth.empty());
    float reachBeforeLast = 0.f;
    for (Spike* t : teeth) {
        EXPECT_FLOAT_EQ(t->view->anchorY, 1.f);
        EXPECT_FLOAT_EQ(t->view->y, Screen::BOTTOM + 5.f);
        EXPECT_TRUE(t->view->isVisible);
        EXPECT_FALSE(t->isPause);
        // Filling goes on until a tooth's x plus its full width passes the limit, so only the last
        // one may reach beyond it: 480 for a width of 320, 720 for 480.
        if (t != floor->lastRock) reachBeforeLast = std::max(reachBeforeLast, t->view->x + t->view->width());
    }
    EXPECT_LE(reachBeforeLast, limit);
    EXPECT_GT(floor->lastRock->view->x + floor->lastRock->view->width(), limit);
    // The first tooth starts half its width right of the start.
    EXPECT_GE(teeth.front()->view->x - teeth.front()->view->width() * 0.5f, Screen::LEFT - 20.f - 0.01f);
}

TEST_P(ScreenWidth, CeilingRootsStayWithinTheirSpanAndCount) {
    std::set<size_t> counts;
    // The number of roots is drawn anew in each build; thirty rounds give it room to vary, which
    // the last check asks for.
    for (int run = 0; run < 30; ++run) {
        ceiling->reset();
        const float left = Screen::LEFT - 20.f;
        ceiling->build();
        std::vector<Spike*> roots = shown(ceiling->poolManager->pool("rope"));
        counts.insert(roots.size());
        EXPECT_GE(roots.size(), 5u);
        EXPECT_LE(roots.size(), 10u);
        for (Spike* r : roots) {
            EXPECT_FLOAT_EQ(r->view->y, Rope::Y);
            EXPECT_GE(r->view->x, left);
            // A root's x may pass the span, 1.5 widths from left, by half its own width at most.
            EXPECT_LE(r->view->x, left + Screen::WIDTH * 1.5f + r->view->width() * 0.5f);
            EXPECT_GE(r->view->xScale, 0.5f - 1e-6f);
            EXPECT_LE(r->view->xScale, 0.8f + 1e-6f);
            EXPECT_FLOAT_EQ(r->speedScale, Rope::SPEED_SCALE);
        }
        for (Spike* t : shown(ceiling->poolManager->pool("rock"))) {
            EXPECT_FLOAT_EQ(t->view->y, Ceiling::ROCK_Y);
            EXPECT_FLOAT_EQ(t->view->anchorY, 0.f);
        }
        EXPECT_GE(ceiling->lastRock->view->x + ceiling->lastRock->view->width(), left + Screen::WIDTH * 1.5f);
    }
    EXPECT_GT(counts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreenWidth, ::testing::Values(320.f, 480.f));

TEST_F(Cave, FirstPiecesShowEachFrameThenAnyOfThem) {
    struct Case {
        Pool* pool;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {ceiling->poolManager->pool("rock"), {"ceiling_01", "ceiling_02", "ceiling_03"}},
        {ceiling->poolManager->pool("rope"), {"rope_01", "rope_02", "rope_03", "rope_04"}},
        {floor->poolManager->pool("rock"), {"floor_01", "floor_02", "floor_03", "floor_04", "floor_05"}},
    };
    for (const Case& c : cases) {
        // A new pool starts with one piece for each frame, in the order of the list.
        ASSERT_EQ(c.pool->size(), static_cast<int>(c.frames.size()));
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(frameOf(static_cast<Spike*>(c.pool->objects()[i])), c.frames[i]);
        // Emptied, the pool grows by one of the same frames.
        for (size_t i = 0; i < c.frames.size(); ++i) c.pool->acquire();
        // The loop above has taken every piece, so this one has to be built, with a frame drawn
        // from the same list.
        auto* extra = static_cast<Spike*>(c.pool->acquire());
        EXPECT_EQ(c.pool->size(), static_cast<int>(c.frames.size()) + 1);
        const std::string f = frameOf(extra);
        EXPECT_NE(std::find(c.frames.begin(), c.frames.end(), f), c.frames.end()) << f;
        for (BasePoolObject* o : c.pool->objects()) {
            EXPECT_GE(o->displayObject()->xScale, 0.7f - 1e-6f);
            EXPECT_LE(o->displayObject()->xScale, 1.f + 1e-6f);
        }
    }
}

TEST_F(Cave, APieceAtItsOffsetGoesBackToItsPool) {
    floor->build();
    Pool* rocks = floor->poolManager->pool("rock");
    const int free = rocks->stackSize();
    Spike* t = floor->lastRock;
    // A piece leaves when its x is half a screen and half its own width past the left edge.
    EXPECT_FLOAT_EQ(t->offset, Screen::LEFT - Screen::WIDTH * 0.5f - t->view->width() * 0.5f);
    t->view->setPosition(t->offset, t->view->y);
    t->updateSpeed(-100.f);
    t->update(1.f / 60.f);
    EXPECT_TRUE(t->hasRecycled);
    EXPECT_TRUE(t->isPause);
    EXPECT_FALSE(t->view->isVisible);
    EXPECT_EQ(rocks->stackSize(), free + 1);
    // Just right of the limit it moves on instead.
    Spike* u = static_cast<Spike*>(rocks->acquire());
    // Recycling pauses a piece, so it is resumed here before the update that should move it.
    u->resume();
    u->view->setPosition(u->offset + 1.f, 0);
    // -60 units a second for 0.01 s is -0.6, so the piece goes from offset + 1 to offset + 0.4.
    u->updateSpeed(-60.f);
    u->update(0.01f);
    EXPECT_FALSE(u->hasRecycled);
    EXPECT_NEAR(u->view->x, u->offset + 0.4f, 1e-4f);
}

TEST_F(Cave, AStandingWorldBuildsAndRecyclesNothing) {
    // seed only counts the rounds; each build draws its own layout.
    for (int seed = 0; seed < 20; ++seed) {
        floor->reset();
        ceiling->reset();
        floor->build();
        ceiling->build();
        std::vector<int> before;
        for (Pool* p : {floor->poolManager->pool("rock"), ceiling->poolManager->pool("rock"),
                        ceiling->poolManager->pool("rope")})
            before.push_back(p->stackSize()), before.push_back(p->size());
        for (int i = 0; i < 30; ++i) step(0.f);
        std::vector<int> after;
        for (Pool* p : {floor->poolManager->pool("rock"), ceiling->poolManager->pool("rock"),
                        ceiling->poolManager->pool("rope")})
            after.push_back(p->stackSize()), after.push_back(p->size());
        // Equal stack sizes mean that on balance no piece was taken or given back, equal totals
        // that none was built.
        EXPECT_EQ(before, after);
    }
}

TEST_F(Cave, AScrollingWorldKeepsBothEdgesCoveredFromFixedPools) {
    floor->build();
    ceiling->build();
    auto coveredTo = [](Pool* p) {
        float right = -1e9f;
        for (Spike* s : shown(p)) right = std::max(right, s->view->x + s->view->width() * 0.5f);
        return right;
    };
    std::vector<int> sizes;
    // 3600 steps, a minute at 60 frames a second. The pool sizes are noted halfway, when the first
    // stretches have long gone by.
    for (int i = 0; i < 60 * 60; ++i) {
        step(-300.f);
        EXPECT_GT(coveredTo(floor->poolManager->pool("rock")), Screen::RIGHT);
        EXPECT_GT(coveredTo(ceiling->poolManager->pool("rock")), Screen::RIGHT);
        if (i == 60 * 30) {
            for (Pool* p : {floor->poolManager->pool("rock"), ceiling->poolManager->pool("rock"),
                            ceiling->poolManager->pool("rope")})
                sizes.push_back(p->size());
        }
    }
    // Once the pools hold what two stretches need they all but stop growing (the number of
    // pieces a stretch takes is drawn, so a rare longer one may still add a piece).
    std::vector<int> later;
    for (Pool* p : {floor->poolManager->pool("rock"), ceiling->poolManager->pool("rock"),
                    ceiling->poolManager->pool("rope")})
        later.push_back(p->size());
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_LE(later[i] - sizes[i], 2) << i;
    // 1.05 is the ropes' own factor: -300 becomes -315, a little faster than the layer.
    for (Spike* s : shown(ceiling->poolManager->pool("rope"))) EXPECT_FLOAT_EQ(s->finalSpeed, -300.f * 1.05f);
}

TEST_F(Cave, ResetTakesEveryPieceBack) {
    floor->build();
    ceiling->build();
    floor->reset();
    ceiling->reset();
    EXPECT_EQ(floor->lastRock, nullptr);
    EXPECT_EQ(ceiling->lastRock, nullptr);
    for (Pool* p : {floor->poolManager->pool("rock"), ceiling->poolManager->pool("rock"),
                    ceiling->poolManager->pool("rope")}) {
        // A free stack as large as the pool means no piece is still out.
        EXPECT_EQ(p->stackSize(), p->size());
        for (BasePoolObject* o : p->objects()) EXPECT_FALSE(o->displayObject()->isVisible);
    }
    EXPECT_FALSE(floor->hasShown());
}

}  // namespace

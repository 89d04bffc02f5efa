/*
 * Checks the background light: slanting shafts, glares and fireflies, all made together by
 * LightAmbient on a fixture's virtual clock. Placement is random, so the first tests repeat it
 * over many seeds and check bounds instead of exact spots. Shafts and glares drift when the
 * ambient view itself is updated, while the fireflies' emitter runs on the fixture's clock through
 * frame() and run(). The last tests cover teardown and steady frames without allocation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../AllocationCounter.h"
#include "ForestSupport.h"
#include "engine/Shapes.h"
#include "game/fx/Fireflies.h"
#include "game/fx/Forest.h"
#include "game/fx/Glare.h"
#include "game/fx/Light.h"
#include "game/fx/LightAmbient.h"

using namespace game;
using forest_test::Fixture;

TEST(LightAmbient, ShaftsHangFromTheTopSlantingDownToTheLeft) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Fixture f(seed);
        auto ambient = testing_support::createIn<LightAmbient>(f.context);
        ASSERT_GE(ambient->lights.size(), 2u);
        ASSERT_LE(ambient->lights.size(), 3u);
        for (Light* l : ambient->lights) {
            const engine::DisplayObject& v = *l->view;
            EXPECT_FLOAT_EQ(v.y, 0.f);
            EXPECT_GE(v.x, Screen::WIDTH * 0.25f);
            EXPECT_LE(v.x, Screen::WIDTH);
            EXPECT_EQ(v.x, std::round(v.x));
            EXPECT_LE(v.rotation, -55.f);
            EXPECT_GE(v.rotation, -80.f);
            EXPECT_FLOAT_EQ(v.anchorX, 1.f) << "hangs from its bright end";
            EXPECT_FLOAT_EQ(v.anchorY, 0.5f);
            // The wrap point lies half a shaft left of the screen, and a jump adds the screen plus
            // both margins. With LEFT at 0 and a shaft 200 wide, offset is -100 and hideOffset is
            // WIDTH + 200.
            EXPECT_FLOAT_EQ(l->offset, Screen::LEFT - v.width() * 0.5f);
            EXPECT_FLOAT_EQ(l->hideOffset, Screen::WIDTH - 2.f * l->offset);
        }
    }
}

// room says whether a glare's range, from 50 to width - 50 across and from 50 to three quarters of
// the height down, has any extent on this screen.
struct GlarePlacementCase {
    float width, height;
    bool room;
};

class Glares : public testing::TestWithParam<GlarePlacementCase> {};

TEST_P(Glares, EachGoesBelowAndRightOfTheOneBeforeOrToTheOrigin) {
    const GlarePlacementCase c = GetParam();
    int pairs = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Fixture f(seed);
        // The size must be set before the ambient light is made, because the glares take their
        // places during its creation.
        Fixture::screen(c.width, c.height);
        auto ambient = testing_support::createIn<LightAmbient>(f.context);
        ASSERT_GE(ambient->glares.size(), 1u);
        ASSERT_LE(ambient->glares.size(), 2u);
        for (Glare* g : ambient->glares) {
            EXPECT_FLOAT_EQ(g->view->width(), Glare::SIZE);
            EXPECT_FLOAT_EQ(g->view->height(), Glare::SIZE);
            EXPECT_FLOAT_EQ(g->view->alpha, Glare::ALPHA);
            EXPECT_FLOAT_EQ(g->speedScale, Glare::SPEED_SCALE);
        }
        const engine::DisplayObject& first = *ambient->glares[0]->view;
        if (!c.room) {
            for (Glare* g : ambient->glares) {
                EXPECT_FLOAT_EQ(g->view->x, 0.f);
                EXPECT_FLOAT_EQ(g->view->y, 0.f);
            }
            continue;
        }
        EXPECT_GE(first.x, 50.f);
        EXPECT_LE(first.x, c.width - 50.f);
        EXPECT_GE(first.y, 50.f);
        EXPECT_LE(first.y, c.height * 0.75f);
        if (ambient->glares.size() < 2) continue;
        ++pairs;
        const engine::DisplayObject& second = *ambient->glares[1]->view;
        const bool atOrigin = second.x == 0.f && second.y == 0.f;
        // The second glare's range starts 50 beyond the first in both directions. On a screen 320
        // wide a first x of 230 leaves 280 to 270, an empty range, so the second falls back to the
        // origin.
        const bool noRoom = c.width - 50.f <= first.x + 50.f || c.height * 0.75f <= first.y + 50.f;
        EXPECT_EQ(atOrigin, noRoom);
        if (!atOrigin) {
            EXPECT_GE(second.x, first.x + 50.f);
            EXPECT_GE(second.y, first.y + 50.f);
            EXPECT_LE(second.x, c.width - 50.f);
            EXPECT_LE(second.y, c.height * 0.75f);
        }
    }
    // A seed may give a single glare, which skips the pair checks, so this makes sure that some
    // seed gave two.
    if (c.room) {
        EXPECT_GT(pairs, 0);
    }
}

// The last two screens are too small in one direction each: 60 high puts the lower limit at 45,
// and 90 wide puts the right limit at 40, both short of 50.
INSTANTIATE_TEST_SUITE_P(Screens, Glares,
                         testing::Values(GlarePlacementCase{320.f, 569.f, true}, GlarePlacementCase{480.f, 853.f, true},
                                         GlarePlacementCase{320.f, 60.f, false}, GlarePlacementCase{90.f, 569.f, false}),
                         // Stable names: printing the record would show its padding bytes.
                         [](const testing::TestParamInfo<GlarePlacementCase>& info) { return "screen" + std::to_string(info.index); });

// At a scroll speed of -100 units a second each kind drifts left at its own rate.
TEST(LightAmbient, ShaftsAndGlaresDriftAtTheirOwnRatesAndWrap) {
    Fixture f;
    auto ambient = testing_support::createIn<LightAmbient>(f.context);
    ambient->updateSpeed(-100.f);
    struct Case {
        BaseView* view;
        float perSecond;
        float offset, distance;
    };
    Light* light = ambient->lights[0];
    Glare* glare = ambient->glares[0];
    // Shafts move at a tenth of the scroll speed and glares at 0.15 of it. A glare's wrap distance
    // is worked out from its offset with the formula that the shafts' hideOffset follows.
    const Case cases[] = {{light, -10.f, light->offset, light->hideOffset},
                          {glare, -15.f, glare->offset, Screen::WIDTH - 2.f * glare->offset}};
    for (const Case& c : cases) {
        c.view->setPosition(100.f, c.view->view->y);
        c.view->update(1.f);
        EXPECT_FLOAT_EQ(c.view->view->x, 100.f + c.perSecond);
        // Half a unit past the wrap point, one update must both wrap and move. With offset -100
        // and WIDTH 320, a shaft at -100.5 jumps 520 and drifts -10, ending at 409.5.
        c.view->setPosition(c.offset - 0.5f, c.view->view->y);
        c.view->update(1.f);
        EXPECT_FLOAT_EQ(c.view->view->x, c.offset - 0.5f + c.distance + c.perSecond);
    }
    ambient->updateSpeed(0.f);
    const float x = light->view->x;
    ambient->update(1.f);
    EXPECT_FLOAT_EQ(light->view->x, x);
}

TEST(Fireflies, RiseFromBelowTheScreenOnlyWhileStarted) {
    Fixture f;
    auto ambient = testing_support::createIn<LightAmbient>(f.context);
    Fireflies* ff = ambient->fireflies;
    ASSERT_NE(ff, nullptr);
    EXPECT_FLOAT_EQ(ff->view->y, Screen::BOTTOM + 120.f);
    EXPECT_FALSE(ff->running());
    f.run(2000);
    EXPECT_EQ(ff->emitter->liveParticles(), 0) << "made stopped";

    ambient->startFireflies();
    f.frame();
    EXPECT_EQ(ff->emitter->liveParticles(), 2) << "the first two at once";
    f.run(1000);
    EXPECT_EQ(ff->emitter->liveParticles(), 4) << "two more every 800 ms";
    engine::Group* sky = ff->emitter->container();
    ASSERT_NE(sky, nullptr);
    int seen = 0;
    for (int i = 0; i < sky->numChildren(); ++i) {
        // The container may hold hidden children too, so only visible ones are counted. Their
        // positions are relative to the emitter's origin below the screen.
        const engine::DisplayObject& p = *sky->child(i);
        if (!p.isVisible) continue;
        ++seen;
        EXPECT_EQ(p.blendMode, engine::BlendMode::Add);
        EXPECT_GE(p.xScale, 0.4f - 1e-5f);
        EXPECT_LE(p.xScale, 0.8f + 1e-5f);
        EXPECT_TRUE(p.tint.b == 1.f && (p.tint.r == 1.f || std::fabs(p.tint.r - 0.9f) < 1e-5f));
        EXPECT_LE(p.y, 0.f) << "rising (the newest have not moved yet)";
        EXPECT_GE(p.y, -62.f) << "at most one unit a frame";
        EXPECT_GE(p.x, -32.f);
        EXPECT_LE(p.x, Screen::WIDTH + 32.f);
    }
    EXPECT_EQ(seen, 4);

    // The pause of the views around them does not touch the fireflies.
    ambient->pause();
    f.run(800);
    EXPECT_EQ(ff->emitter->liveParticles(), 6);

    ambient->stopFireflies();
    EXPECT_FALSE(ff->running());
    // The six out are 0.2 to 1.8 s old and live 10 s.
    int out = ff->emitter->liveParticles();
    // After eight more seconds the oldest pair is about 9.8 s old, still inside its ten, so the
    // count must hold at six throughout. The further 2.1 s take the youngest pair to about 10.3 s.
    for (int i = 0; i < 8 * 60; ++i) {
        f.frame();
        EXPECT_LE(ff->emitter->liveParticles(), out) << "no new ones";
        out = ff->emitter->liveParticles();
    }
    EXPECT_EQ(out, 6) << "those in the air rise on and fade";
    f.run(2100);
    EXPECT_EQ(ff->emitter->liveParticles(), 0) << "gone after their ten seconds";

    ambient->startFireflies();
    f.frame();
    EXPECT_EQ(ff->emitter->liveParticles(), 2);
    f.run(1600);
    EXPECT_EQ(ff->emitter->liveParticles(), 6);
}

TEST(Fireflies, DestroyingTheAmbientLightTakesTheEmitterWithIt) {
    Fixture f;
    auto ambient = testing_support::createIn<LightAmbient>(f.context);
    ambient->startFireflies();
    f.run(1000);
    engine::Weak<Fireflies> ff = engine::weak(ambient->fireflies);
    ASSERT_NE(ff.get(), nullptr);
    ambient->destroy();
    // The fireflies and their emitter are gone, and nothing points at them any more.
    EXPECT_EQ(ff.get(), nullptr);
    EXPECT_EQ(ambient->fireflies, nullptr);
    EXPECT_TRUE(ambient->lights.empty());
    f.run(1000);  // the runtime no longer drives it
    // fireflies is null by now, so this call has to do nothing rather than reach through it.
    ambient->stopFireflies();
}

TEST(ForestAndLight, SteadyFramesAllocateNothing) {
    Fixture f;
    Options ro;
    ro.context = &f.context;
    auto root = create<ViewGroup>(ro);
    Forest::Opts fo;
    fo.parent = root.get();
    add<Forest>(fo);
    Options lo;
    lo.parent = root.get();
    LightAmbient* ambient = add<LightAmbient>(lo);
    ambient->startFireflies();
    root->updateSpeed(-300.f);
    auto frame = [&] {
        f.frame();
        root->update(1.f / 60.f);
    };
    // Twelve seconds outlast the ten-second life, so births and deaths balance at about 25
    // fireflies (two every 0.8 s for 10 s) before the counter is armed.
    for (int i = 0; i < 12 * 60; ++i) frame();  // the fireflies' pool has grown to a full sky
    alloc_counter::arm();
    for (int i = 0; i < 5 * 60; ++i) frame();
    EXPECT_EQ(alloc_counter::disarm(), 0u);
    EXPECT_GT(ambient->fireflies->emitter->liveParticles(), 20);
}

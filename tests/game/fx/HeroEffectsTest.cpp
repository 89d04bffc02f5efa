// The hero's trail and the dust of its landings: pictures that follow play without touching it.
#include <gtest/gtest.h>

#include <memory>

#include "../../AllocationCounter.h"
#include "ForestSupport.h"
#include "engine/Ribbon.h"
#include "engine/Shapes.h"
#include "game/core/GameContext.h"
#include "game/fx/HeroTrail.h"
#include "game/fx/LandingDust.h"

using namespace game;

namespace {
// A world layer on the virtual clock with a stand-in for the hero's display object.
struct Stage : forest_test::Fixture {
    GameContext context{rt};
    std::unique_ptr<ViewGroup> layer;
    engine::Rect* ball = nullptr;
    Stage() {
        ViewGroup::Opts o;
        o.context = &context;
        layer = create<ViewGroup>(o);
        ball = layer->group()->add(std::make_unique<engine::Rect>(32.f, 32.f));
    }
    template <class T>
    T* make() {
        Options o;
        o.parent = layer.get();
        return add<T>(o);
    }
    // One frame of play: the ticker, then the game view's walk at the world's speed.
    void playFrame(float worldSpeed) {
        frame();
        layer->updateSpeed(worldSpeed);
        layer->update(1.f / 60.f);
    }
    static const engine::Ribbon* band(HeroTrail* t, int i) {
        return static_cast<const engine::Ribbon*>(t->group()->child(i));
    }
};
}  // namespace

TEST(HeroTrail, IsOneBandFromTheHeroBackAlongItsPathThatScrollsWithTheWorld) {
    Stage s;
    HeroTrail* trail = s.make<HeroTrail>();
    trail->follow(s.ball);
    // The hero rises at a fixed x while the world scrolls left under it.
    for (int i = 0; i < 60; ++i) {
        s.ball->setPosition(100.f, 300.f - 2.f * i);
        s.playFrame(-120.f);
    }
    const engine::Ribbon* glow = Stage::band(trail, 0);
    const engine::Ribbon* core = Stage::band(trail, 1);
    const int expected = static_cast<int>(HeroTrail::LIFE * 60.f);
    EXPECT_NEAR(trail->points(), expected, 1) << "only the last moments";
    ASSERT_EQ(glow->size(), trail->points());
    ASSERT_EQ(core->size(), trail->points());
    // It starts at the hero (at most this frame's scroll behind it).
    EXPECT_NEAR(glow->knot(0).x, 100.f, 2.f + 1e-3f);
    EXPECT_FLOAT_EQ(glow->knot(0).y, 300.f - 2.f * 59);
    for (int i = 1; i < glow->size(); ++i) {
        // Each older point has scrolled one more frame's worth to the left and lies lower.
        EXPECT_NEAR(glow->knot(i - 1).x - glow->knot(i).x, 2.f, 1e-3f) << i;
        EXPECT_NEAR(glow->knot(i).y - glow->knot(i - 1).y, 2.f, 1e-3f) << i;
        EXPECT_LT(glow->knot(i).halfWidth, glow->knot(i - 1).halfWidth);
        EXPECT_LT(glow->knot(i).alpha, glow->knot(i - 1).alpha);
    }
    EXPECT_LE(glow->knot(0).halfWidth, HeroTrail::GLOW_HALF_WIDTH);
    EXPECT_LT(core->knot(0).halfWidth, glow->knot(0).halfWidth) << "a bright core inside the glow";

    // Once play is under way the trail allocates nothing.
    alloc_counter::arm(true);
    for (int i = 0; i < 120; ++i) {
        s.ball->setPosition(100.f, 180.f + (i % 30));
        s.playFrame(-200.f);
    }
    EXPECT_EQ(alloc_counter::disarm(), 0u);

    // Let go, it fades where it is; cleared, it is gone at once.
    trail->follow(nullptr);
    s.run(HeroTrail::LIFE * 1000.0 + 20.0);
    EXPECT_EQ(trail->points(), 0);
    EXPECT_EQ(glow->size(), 0);
    trail->follow(s.ball);
    s.run(100);
    EXPECT_GT(trail->points(), 0);
    trail->clear();
    EXPECT_EQ(glow->size(), 0);
}

TEST(HeroTrail, TheHerosColourAddsLightAndNoColourDrawsADarkBand) {
    Stage s;
    HeroTrail* trail = s.make<HeroTrail>();
    trail->setColor(engine::Color{0.2f, 0.9f, 1.f, 1.f});
    EXPECT_EQ(Stage::band(trail, 0)->blendMode, engine::BlendMode::Add);
    const engine::Color core = Stage::band(trail, 1)->color;
    EXPECT_GT(core.r, 0.2f) << "the core runs towards white";
    trail->setColor(engine::Color{0.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(Stage::band(trail, 0)->blendMode, engine::BlendMode::Normal);
}

TEST(LandingDust, PuffsBothWaysAlongTheGroundAndIsGoneInUnderHalfASecond) {
    Stage s;
    LandingDust* dust = s.make<LandingDust>();
    auto clouds = [&] {
        std::vector<engine::DisplayObject*> out;
        for (int i = 0; i < dust->group()->numChildren(); ++i) out.push_back(dust->group()->child(i));
        return out;
    };
    ASSERT_EQ(clouds().size(), static_cast<size_t>(LandingDust::PUFFS));
    for (engine::DisplayObject* c : clouds()) EXPECT_FALSE(c->isVisible);

    alloc_counter::arm(true);
    dust->play(100.f, 400.f, 1.f, engine::Color{0.8f, 0.8f, 0.7f, 1.f});
    for (int i = 0; i < 12; ++i) s.playFrame(0.f);
    EXPECT_EQ(alloc_counter::disarm(), 0u) << "a puff reuses its clouds";
    int left = 0, right = 0;
    for (engine::DisplayObject* c : clouds()) {
        EXPECT_TRUE(c->isVisible);
        EXPECT_GT(c->alpha, 0.f);
        EXPECT_LE(c->y, 400.f) << "it rises off the ground, never into it";
        left += c->x < 100.f;
        right += c->x > 100.f;
    }
    EXPECT_EQ(left, LandingDust::PUFFS / 2);
    EXPECT_EQ(right, LandingDust::PUFFS / 2);

    // It lies in the world: it scrolls with it.
    const float before = clouds()[0]->x;
    s.playFrame(-600.f);
    EXPECT_LT(clouds()[0]->x, before - 5.f);

    s.run(LandingDust::LIFE * 1000.0);
    EXPECT_FALSE(dust->playing());
    for (engine::DisplayObject* c : clouds()) EXPECT_FALSE(c->isVisible);

    // A softer landing throws the dust less far.
    auto reach = [&](float strength) {
        dust->play(100.f, 400.f, strength, engine::Color{});
        for (int i = 0; i < 12; ++i) s.playFrame(0.f);
        float far = 0.f;
        for (engine::DisplayObject* c : clouds()) far = std::max(far, std::abs(c->x - 100.f));
        return far;
    };
    EXPECT_LT(reach(0.2f), reach(1.f));
}

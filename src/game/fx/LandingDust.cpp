#include "game/fx/LandingDust.h"

#include <algorithm>
#include <cmath>

#include "engine/Shapes.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"

namespace game {

namespace {
// Each cloud: where it starts beside the feet, its speed along the ground and up (units per
// second at full strength) and its size. Half go each way, the slower ones bigger.
struct Path {
    float x, vx, vy, scale;
};
constexpr Path kPaths[LandingDust::PUFFS] = {
    {-5.f, -150.f, -26.f, 0.75f}, {5.f, 150.f, -26.f, 0.75f},  {-9.f, -95.f, -40.f, 1.05f},
    {9.f, 95.f, -40.f, 1.05f},    {-3.f, -55.f, -55.f, 1.2f},  {3.f, 55.f, -55.f, 1.2f},
    {-12.f, -200.f, -12.f, 0.55f}, {12.f, 200.f, -12.f, 0.55f},
};
// How much of its speed a cloud keeps after a second: the air stops it quickly.
constexpr float kDrag = 0.004f;
}  // namespace

LandingDust::~LandingDust() {
    if (ticking_) context().fps().unregisterListener(this);
}

void LandingDust::onCreate(const Options&) {
    for (Puff& p : puffs_) {
        Props props;
        props.frameName = "dust";
        p.image = Display::newImage(group(), 0, 0, Globals::_IMAGE_PATH_, props);
        p.image->anchorY = 0.75f;  // stands on the ground
        p.image->isVisible = false;
    }
    context().fps().registerListener(this);
    ticking_ = true;
}

void LandingDust::play(float x, float y, float strength, engine::Color color) {
    strength_ = std::clamp(strength, 0.f, 1.f);
    age_ = 0.f;
    const float reach = 0.45f + 0.55f * strength_;
    for (size_t i = 0; i < puffs_.size(); ++i) {
        Puff& p = puffs_[i];
        if (!p.image) continue;
        const Path& path = kPaths[i];
        p.vx = path.vx * reach;
        p.vy = path.vy * reach;
        p.scale = path.scale * (0.6f + 0.5f * strength_);
        p.image->setPosition(x + path.x, y);
        p.image->setScale(p.scale * 0.5f, p.scale * 0.5f);
        p.image->tint = color;
        p.image->alpha = 0.f;
        p.image->isVisible = true;
    }
}

void LandingDust::clear() {
    age_ = LIFE;
    for (Puff& p : puffs_)
        if (p.image) p.image->isVisible = false;
}

void LandingDust::onUpdate(float dt) {
    const float dx = finalSpeed * dt;
    if (dx == 0.f || !playing()) return;
    for (Puff& p : puffs_)
        if (p.image) p.image->x += dx;
}

void LandingDust::onEnterFrame(const engine::FrameEvent&, float dt) {
    if (!playing()) return;
    age_ += dt;
    if (!playing()) {
        clear();
        return;
    }
    const float t = age_ / LIFE;
    const float keep = std::pow(kDrag, dt);
    // Quick to show, slow to go: the cloud thins as it spreads.
    const float alpha = (t < 0.12f ? t / 0.12f : 1.f - (t - 0.12f) / 0.88f) * (0.45f + 0.3f * strength_);
    const float grow = 0.5f + 0.9f * std::sqrt(t);
    for (Puff& p : puffs_) {
        if (!p.image) continue;
        p.image->x += p.vx * dt;
        p.image->y += p.vy * dt;
        p.vx *= keep;
        p.vy *= keep;
        p.image->setScale(p.scale * grow, p.scale * grow);
        p.image->alpha = std::max(0.f, alpha);
    }
}

void LandingDust::preDestroy() {
    if (ticking_) context().fps().unregisterListener(this);
    ticking_ = false;
    for (Puff& p : puffs_) p.image = nullptr;
}

}  // namespace game

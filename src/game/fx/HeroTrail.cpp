/*
 * Keeps a short list of places the target has been, in this group's coordinates, and redraws two
 * ribbons from it. onUpdate shifts the stored points with the world, while onEnterFrame ages them,
 * drops the expired ones, adds the target's present place and calls layout.
 */
#include "game/fx/HeroTrail.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Group.h"
#include "engine/Ribbon.h"
#include "game/core/GameContext.h"

namespace game {

HeroTrail::~HeroTrail() {
    // preDestroy clears ticking_, so this unregisters only a trail that never went through it.
    if (ticking_) context().fps().unregisterListener(this);
}

void HeroTrail::onCreate(const Options&) {
    glow_ = group()->add(std::make_unique<engine::Ribbon>(KNOTS));
    core_ = group()->add(std::make_unique<engine::Ribbon>(KNOTS));
    setColor(engine::Color{1.f, 1.f, 1.f, 1.f});
    context().fps().registerListener(this);
    ticking_ = true;
}

void HeroTrail::follow(engine::DisplayObject* target) { target_ = engine::weak(target); }

void HeroTrail::setColor(engine::Color c) {
    // Black adds nothing under additive blending, so near-black colours switch to normal blending
    // to stay visible.
    const bool dark = c.r + c.g + c.b < 0.05f;
    const engine::BlendMode mode = dark ? engine::BlendMode::Normal : engine::BlendMode::Add;
    if (glow_) {
        glow_->color = engine::Color{c.r, c.g, c.b, dark ? 0.6f : 1.f};
        glow_->blendMode = mode;
    }
    if (core_) {
        // The core is the hero's colour run halfway to white: the hottest part of the light.
        core_->color = dark ? engine::Color{0.f, 0.f, 0.f, 0.7f}
                            : engine::Color{c.r + (1.f - c.r) * 0.5f, c.g + (1.f - c.g) * 0.5f,
                                            c.b + (1.f - c.b) * 0.5f, 1.f};
        core_->blendMode = mode;
    }
}

void HeroTrail::clear() {
    count_ = 0;
    layout();
}

void HeroTrail::onUpdate(float dt) {
    const float dx = finalSpeed * dt;
    if (dx == 0.f) return;
    for (int i = 0; i < count_; ++i) trace_[static_cast<size_t>(i)].x += dx;
}

void HeroTrail::onEnterFrame(const engine::FrameEvent&, float dt) {
    // Ages never fall with the index, so expired points sit at the tail and lowering count_
    // removes them.
    for (int i = 0; i < count_; ++i) trace_[static_cast<size_t>(i)].age += dt;
    while (count_ > 0 && trace_[static_cast<size_t>(count_ - 1)].age >= LIFE) --count_;
    engine::DisplayObject* t = target_.get();
    if (t && t->isShown() && group()) {
        const engine::Point c = t->localToContent(0.f, 0.f);
        const engine::Point here = group()->contentToLocal(c.x, c.y);
        // A full array gives up its oldest point first: 32 becomes 31, the shift fills slots 1 to
        // 31 and the new point makes 32 again. Without this the shift would write past the end.
        if (count_ == KNOTS) --count_;
        std::move_backward(trace_.begin(), trace_.begin() + count_, trace_.begin() + count_ + 1);
        trace_[0] = Trace{here.x, here.y, 0.f};
        ++count_;
    }
    layout();
}

void HeroTrail::layout() {
    if (!glow_ || !core_) return;
    glow_->clear();
    core_->clear();
    for (int i = 0; i < count_; ++i) {
        const Trace& p = trace_[static_cast<size_t>(i)];
        // Narrows to a point and fades as it ages; the head sits under the ball.
        const float life = std::max(0.f, 1.f - p.age / LIFE);
        // Halfway through its life, at 0.2 seconds, a point has width 0.66 and fade 0.25, so the
        // glow's half-width is about 8.6 and its alpha 0.15.
        const float width = std::pow(life, 0.6f), fade = life * life;
        glow_->push({p.x, p.y, GLOW_HALF_WIDTH * width, GLOW_ALPHA * fade});
        core_->push({p.x, p.y, CORE_HALF_WIDTH * width, CORE_ALPHA * fade});
    }
}

void HeroTrail::preDestroy() {
    if (ticking_) context().fps().unregisterListener(this);
    ticking_ = false;
    glow_ = core_ = nullptr;
}

}  // namespace game

/*
 * Spins a blade on every unpaused frame and flashes it when the hero touches it. It joins the
 * ticker in onPostCreate, or in onFirstUse if it was made while the pools were preparing; ticking_
 * keeps it from joining twice. A contact goes through collision to oneHeroHit, which tints the
 * view and leaves a timer to turn it black again.
 */
#include "game/world/Saw.h"

#include "engine/Runtime.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Pool.h"

namespace game {

namespace {
constexpr engine::Color kBlack{0.f, 0.f, 0.f, 1.f};
}  // namespace

Saw::~Saw() {
    leaveTicker();
    if (flashTimer_ != 0 && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(flashTimer_);
}

void Saw::onPreCreate(Opts& options) {
    if (options.name.empty()) options.name = "saw_round_01";
}

void Saw::onPostCreate(const Opts& options) {
    (void)options;
    if (view) view->tint = kBlack;
    if (context().pools().preparing()) return;
    context().fps().registerListener(this);
    ticking_ = true;
}

void Saw::onFirstUse() {
    if (ticking_) return;
    context().fps().registerListener(this);
    ticking_ = true;
}

// The turn follows the time passed: 2.5 degrees for a dt of 1/60. The saw stays on the ticker
// while pooled, and isPause holds it still.
void Saw::onEnterFrame(const engine::FrameEvent& event, float dt) {
    (void)event;
    if (isPause || !view) return;
    // Through set() so the body turns with the blade.
    view->set(engine::Prop::Rotation, view->rotation + SPIN * dt);
}

void Saw::collision(engine::CollisionEvent& event) {
    BasePoolObject* other = ownerOf(event.other);
    if (other && other->kind == ObjectKind::Hero) oneHeroHit();
}

void Saw::oneHeroHit() {
    if (!view) return;
    view->tint = engine::Color{FLASH_GREY, FLASH_GREY, FLASH_GREY, 1.f};
    engine::Runtime& rt = runtime();
    // A newer flash gets its full 300 ms.
    if (flashTimer_ != 0) rt.cancelTimer(flashTimer_);
    engine::Weak<Saw> self = engine::weak(this);
    flashTimer_ = rt.performWithDelay(FLASH_MS, [self]() {
        Saw* s = self.get();
        if (!s) return;
        // The timer is spent, so its id is forgotten before a later flash could try to cancel it.
        s->flashTimer_ = 0;
        // A recycled saw is hidden, and black is its normal tint anyway.
        if (s->view) s->view->tint = kBlack;
    });
}

void Saw::preDestroy() {
    leaveTicker();
    if (flashTimer_ != 0 && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(flashTimer_);
    flashTimer_ = 0;
}

void Saw::leaveTicker() {
    if (!ticking_) return;
    context().fps().unregisterListener(this);
    ticking_ = false;
}

}  // namespace game

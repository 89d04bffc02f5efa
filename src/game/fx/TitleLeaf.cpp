/*
 * Moves one leaf image by either of two routes: a repeating timer steps the drift, while frame
 * events carry the flight to destY, where a tween takes over. Both need the image that onCreate
 * makes; without it they return at once and do not call back.
 */
#include "game/fx/TitleLeaf.h"

#include <cmath>
#include <utility>

#include "engine/Easing.h"
#include "engine/Runtime.h"
#include "engine/Tweens.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

void TitleLeaf::onCreate(const Options& options) {
    // Options of another type, or an empty frame name, fall back to the defaults.
    const auto* o = dynamic_cast<const Opts*>(&options);
    const Opts defaults;
    const Opts& opts = o ? *o : defaults;
    Props p;
    p.frameName = opts.frame.empty() ? defaults.frame : opts.frame;
    p.scale = opts.scale;
    view = Display::newImage(nullptr, 0, 0, imagePath, p);
}

void TitleLeaf::animate(std::function<void()> done) {
    if (!view) return;
    engine::Runtime& rt = runtime();
    // A second call replaces a running drift; two timers would both advance driftStep_.
    if (driftTimer_) rt.cancelTimer(driftTimer_);
    view->y = -view->height() * 0.5f;
    view->rotation = -3.f;
    driftStep_ = 0;
    driftDone_ = std::move(done);
    engine::Weak<TitleLeaf> self = engine::weak(this);
    driftTimer_ = rt.performWithDelay(
        DRIFT_INTERVAL,
        [self](int) {
            TitleLeaf* l = self.get();
            if (!l || !l->view) return;
            // k starts at 0, so the first step adds no sway and turns the leaf from -3 to 0.
            const float k = static_cast<float>(l->driftStep_++);
            l->view->y += DRIFT_FALL;
            l->view->x += 5.f * std::sin(0.1f * k);
            l->view->rotation += 3.f * std::cos(0.1f * k);
            if (l->driftStep_ < DRIFT_STEPS) return;
            l->driftTimer_ = 0;
            // Moved out first, so that the callback can start another drift and store its own
            // driftDone_.
            std::function<void()> cb = std::move(l->driftDone_);
            l->driftDone_ = nullptr;
            if (cb) cb();
        },
        DRIFT_STEPS);
}

void TitleLeaf::animateFinishGame(std::function<void()> complete) {
    if (!view) return;
    view->y = -view->height() * 0.5f;
    view->rotation = 0.f;
    flyTime = 0.f;
    // With cells of 18.75 units this is 93.75 + 30 = 123.75 above the bottom.
    destY = Screen::BOTTOM - 5.f * Globals::_CELL_SIZE_ - 30.f;
    onComplete = std::move(complete);
    flying_ = true;
    context().fps().registerListener(this);
}

void TitleLeaf::onEnterFrame(const engine::FrameEvent&, float dt) {
    if (!view || !flying_) return;
    flyTime += dt;
    view->y += FLIGHT_FALL;
    view->x += std::sin(flyTime);
    view->rotation += 0.8f * std::cos(flyTime);
    if (view->y >= destY) settle();
}

void TitleLeaf::settle() {
    flying_ = false;
    // Frame events must stop before the tween takes the view, or both would move it.
    context().fps().unregisterListener(this);
    engine::TweenParams tp;
    tp.time = SETTLE_TIME;
    tp.delay = SETTLE_DELAY;
    tp.easing = engine::Easing::outBack;
    tp.set(engine::Prop::XScale, 1.f)
        .set(engine::Prop::YScale, 1.f)
        .set(engine::Prop::X, Screen::CENTER_X)
        .set(engine::Prop::Y, destY)
        .set(engine::Prop::Rotation, 0.f);
    engine::Weak<TitleLeaf> self = engine::weak(this);
    tp.onComplete = [self]() {
        TitleLeaf* l = self.get();
        if (!l) return;
        std::function<void()> cb = std::move(l->onComplete);
        l->onComplete = nullptr;
        if (cb) cb();
    };
    runtime().tweenTo(view, std::move(tp));
}

void TitleLeaf::preDestroy() {
    flying_ = false;
    context().fps().unregisterListener(this);
    // The runtime may already be gone here, so its existence is checked before it is asked for.
    if (driftTimer_ && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(driftTimer_);
    driftTimer_ = 0;
}

}  // namespace game

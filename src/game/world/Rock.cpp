/*
 * A platform driven by the frame ticker and one delayed call. playAttributes with attribute 2
 * records the resting height and joins the ticker, after which onEnterFrame runs the float, the
 * fall and the wobble. A hero's landing goes through collision to startFalling, whose timer swaps
 * floating for isFalling; fall then drops the rock and asks for recycling. preRecycle clears the
 * flags, the timer and the ticker membership, so a reused rock starts solid and still.
 */
#include "game/world/Rock.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "engine/Trace.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

Rock::~Rock() {
    leaveTicker();
    cancelFall();
}

void Rock::onPreCreate(Opts& options) {
    if (options.name.empty()) options.name = "rock_01";
    options.anchorY = 0.f;
}

void Rock::onPostCreate(const Opts& options) {
    (void)options;
    auto* image = dynamic_cast<engine::Image*>(view);
    if (!image || !sheetInfo) return;
    solidFrame_ = image->frameIndex();
    // A sinking frame of 0 or less counts as no twin: showFrame and showsSinking both ignore it.
    sinkingFrame_ = sheetInfo->indexOf("sinking_" + name);
}

bool Rock::showsSinking() const {
    const auto* image = dynamic_cast<const engine::Image*>(view);
    return image && sinkingFrame_ > 0 && image->frameIndex() == sinkingFrame_;
}

void Rock::showFrame(int frame) {
    // A twin of another size would move the rock's top edge and width: only the same box.
    auto* image = static_cast<engine::Image*>(view);
    // When the view is not an Image, onPostCreate leaves both frames at 0, so the unchecked cast
    // is never followed.
    if (!image || frame <= 0 || image->frameIndex() == frame) return;
    const float w = image->width(), h = image->height();
    image->setFrame(frame);
    // The new size can be read only after the switch, so a mismatch is undone by going back to the
    // solid frame.
    if (image->width() != w || image->height() != h) image->setFrame(solidFrame_);
}

engine::DisplayObject::Nudge Rock::wobbleAt(float seconds, bool falling, float fallSeconds) {
    engine::DisplayObject::Nudge n;
    if (seconds <= 0.f) return n;
    // It grows over the wait before the fall, then dies out as the stone drops away.
    float k = std::min(1.f, seconds / static_cast<float>(FALL_DELAY_MS / 1000.0));
    // 150 ms after the landing k is 0.5 and at 300 ms it is 1. A full k is halved 0.075 s into the
    // fall and is 0 from 0.15 s on.
    if (falling) k *= std::max(0.f, 1.f - fallSeconds / WOBBLE_FADE);
    if (k <= 0.f) return n;
    constexpr float kTwoPi = 6.2831853f;
    // Shift and turn swing at different rates, 15 and 11 per second, so the shake does not repeat
    // as one plain sway.
    n.dx = std::sin(seconds * kTwoPi * 15.f) * WOBBLE_SHIFT * k;
    n.rotation = std::sin(seconds * kTwoPi * 11.f + 1.f) * WOBBLE_TURN * k;
    return n;
}

void Rock::wobble(float dt) {
    if (!view) return;
    if (fallPending() || isFalling) wobbleSeconds_ += dt;
    if (isFalling) fallSeconds_ += dt;
    view->nudge = wobbleAt(wobbleSeconds_, isFalling, fallSeconds_);
}

void Rock::playAttributes() {
    if (attribute != 2 || !view) return;
    showFrame(sinkingFrame_);
    wobbleSeconds_ = fallSeconds_ = 0.f;
    view->nudge = {};
    // The rock must already be placed: the float band is this y plus and minus FLOAT_RANGE.
    baseY = view->y;
    floating = true;
    initFloatingAnimator();
    initFallingAnimator();
    context().fps().registerListener(this);
    ticking_ = true;
}

void Rock::initFloatingAnimator() {
    const float d = runtime().random().next(FLOAT_MIN_MS, FLOAT_MAX_MS) / 1000.f;
    if (!floatingAnimator) {
        const float y = view ? view->y : 0.f;
        // For a y of 100 the first stroke runs from 95 to 105.
        floatingAnimator = engine::Stroke{0.f, d, y - FLOAT_RANGE, 2 * FLOAT_RANGE};
        return;
    }
    // b and c carry on from the last placement; the band limits pull the rock into its
    // new band on the first frame.
    floatingAnimator->t = 0.f;
    floatingAnimator->d = d;
}

void Rock::initFallingAnimator() {
    if (!fallingAnimator) fallingAnimator = engine::Stroke{0.f, FALL_DURATION};
}

void Rock::floatStep(float dt) {
    if (!floating || !floatingAnimator || !baseY || !view) return;
    const float y = floatingAnimator->swing(dt, engine::Easing::inOutSine, *baseY + FLOAT_RANGE,
                                            *baseY - FLOAT_RANGE, 2 * FLOAT_RANGE);
    view->setPosition(view->x, y);
}

void Rock::startFalling() {
    if (fallPending() || isFalling) return;
    // Tools that photograph the wobble wait for this; plain traces stay as they were.
    if (engine::Log::enabled()) engine::Trace::emit("rock", {{"event", "sinking"}, {"kind", type}});
    engine::Weak<Rock> self = engine::weak(this);
    fallTimer_ = runtime().performWithDelay(FALL_DELAY_MS, [self]() {
        Rock* r = self.get();
        if (!r) return;
        r->fallTimer_ = 0;
        if (!r->view) return;
        // Until now the rock kept floating through the wait. Clearing the flag ends floatStep and
        // makes collision ignore further landings.
        r->floating = false;
        r->isFalling = true;
        r->initFallingAnimator();
        engine::Stroke& a = *r->fallingAnimator;
        a.t = 0.f;
        a.b = r->view->y;
        // The distance still to go, not the end point: with BOTTOM at 320 and the rock at 200 it
        // is 130, and the stroke ends at 330.
        a.c = Screen::BOTTOM + FALL_BELOW_BOTTOM - r->view->y;
    });
}

void Rock::fall(const engine::FrameEvent& event, float dt) {
    (void)event;
    if (!isFalling || !fallingAnimator || !view) return;
    engine::Stroke& a = *fallingAnimator;
    // Held at the end of the stroke, so y stays below BOTTOM and the recycle request keeps being
    // repeated.
    a.t = std::min(a.t + dt, a.d);
    const float y = engine::Easing::inQuad(a.t, a.b, a.c, a.d);
    view->setPosition(view->x, y);
    // Asked again every frame until the pool has taken it; the pool ignores repeats.
    if (y > Screen::BOTTOM) recycle();
}

void Rock::onEnterFrame(const engine::FrameEvent& event, float dt) {
    if (isPause) return;
    floatStep(dt);
    fall(event, dt);
    wobble(dt);
}

void Rock::collision(engine::CollisionEvent& event) {
    if (event.phase != engine::ContactPhase::Began || !floating || !view) return;
    BasePoolObject* other = ownerOf(event.other);
    if (!other || other->kind != ObjectKind::Hero) return;
    const engine::Point local = view->contentToLocal(event.x, event.y);
    // From the anchor to the artwork's centre, so the test reads as "below the top edge".
    const float centreY = local.y - (0.5f - view->anchorY) * view->height();
    // The sum is the contact's depth below the top edge. With height 40 and anchor 0, a contact at
    // local y 3 gives centreY -17, and 20 - 17 = 3 starts the fall; one at 12 does not.
    if (view->height() * 0.5f + centreY < TOP_TOLERANCE) startFalling();
}

void Rock::preRecycle() {
    PhysicObject::preRecycle();
    showFrame(solidFrame_);
    if (view) view->nudge = {};
    wobbleSeconds_ = fallSeconds_ = 0.f;
    baseY.reset();
    floating = false;
    isFalling = false;
    attribute.reset();
    // A rock taken back during the wait would otherwise start falling in its next placement.
    cancelFall();
    leaveTicker();
}

void Rock::preDestroy() {
    cancelFall();
    leaveTicker();
}

void Rock::leaveTicker() {
    if (!ticking_) return;
    context().fps().unregisterListener(this);
    ticking_ = false;
}

void Rock::cancelFall() {
    if (fallTimer_ == 0) return;
    // The destructor comes here too, possibly after the runtime has gone; the id is cleared either
    // way.
    if (engine::Runtime::exists()) engine::Runtime::current().cancelTimer(fallTimer_);
    fallTimer_ = 0;
}

}  // namespace game

/*
 * Turns each preset into a set of tween parameters and hands it to the current runtime. Entrances
 * use tweenFrom, which returns to the values the object has at the call; exits, bounces and zooms
 * use tweenTo. Longer motions are chains in which the end of one tween starts the next. Callbacks
 * that touch the object later hold it weakly, because it may be removed in the meantime.
 */
#include "game/ui/AnimationUtils.h"

#include <array>
#include <memory>

#include "engine/Runtime.h"
#include "game/core/Screen.h"

namespace game {
namespace AnimationUtils {

namespace {
using engine::Prop;
using engine::TweenParams;

engine::Runtime& rt() { return engine::Runtime::current(); }

TweenParams params(double time, double delay, engine::EasingFn easing, Callback done) {
    TweenParams p;
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    p.onComplete = std::move(done);
    return p;
}

// With delta set, the amount is added to the present scale: from 1, an amount of -0.07 leads to
// 0.93.
void scaleBy(engine::DisplayObject* obj, float amount, double time, Callback done) {
    TweenParams p = params(time, 0, nullptr, std::move(done));
    p.delta = true;
    p.set(Prop::XScale, amount).set(Prop::YScale, amount);
    rt().tweenTo(obj, std::move(p));
}

// Runs one swing and lets its completion start the next. If the object has gone, the chain ends
// without onComplete. The amounts pointer is not owned here: it stays valid because onComplete
// holds the array and is passed on from step to step.
void bounceStep(engine::Weak<engine::DisplayObject> w, const float* amounts, int step, double stepTime,
                Callback onComplete) {
    engine::DisplayObject* obj = w.get();
    if (!obj) return;
    // The four amounts add up to zero, so the scale ends where it began. With -0.07 from scale 1
    // it goes 0.93, 1, 1.07, 1.
    if (step == 4) {
        rt().tweens().cancel(obj);
        if (onComplete) onComplete();
        return;
    }
    float a = amounts[step];
    scaleBy(obj, a, stepTime, [w, amounts, step, stepTime, onComplete]() {
        bounceStep(w, amounts, step + 1, stepTime, onComplete);
    });
}
}  // namespace

void tapBounce(engine::DisplayObject* obj, float amount, double stepTime, Callback onComplete) {
    if (!obj) return;
    // Ends whatever else is moving the object, an endless zoom included, so that nothing competes
    // for the scale during the swings.
    rt().tweens().cancel(obj);
    // The four swings live as long as the chain; one array per bounce in flight.
    auto amounts = std::make_shared<std::array<float, 4>>(
        std::array<float, 4>{amount, -amount, TAP_BOUNCE_OVERSHOOT, -TAP_BOUNCE_OVERSHOOT});
    // Capturing amounts keeps the array alive until the last step; without it the raw pointer
    // would dangle once this function returns.
    bounceStep(engine::weak(obj), amounts->data(), 0, stepTime, [amounts, onComplete]() {
        if (onComplete) onComplete();
    });
}

void inifiniteZoom(engine::DisplayObject* obj, float amount, double period) {
    if (!obj) return;
    engine::Weak<engine::DisplayObject> w = engine::weak(obj);
    // Each leg starts the next with the sign turned. From scale 1 with amount 0.1, the first leg
    // goes to 0.9 and the second subtracts -0.1, back to 1. Calls do not pile up on the stack,
    // since a new leg starts from a completed tween.
    scaleBy(obj, -amount, period, [w, amount, period]() {
        if (engine::DisplayObject* o = w.get()) inifiniteZoom(o, -amount, period);
    });
}

void zoomIn(engine::DisplayObject* obj, double delay, Callback onComplete) {
    if (!obj) return;
    // Hidden during the delay, so the object does not show at full size before it grows. onStart
    // sets alpha to 1 whatever it was before.
    obj->alpha = 0.f;
    TweenParams p = params(ANIMATE_DURATION, delay, engine::Easing::outBack, std::move(onComplete));
    p.set(Prop::XScale, 0.005f).set(Prop::YScale, 0.005f);
    engine::Weak<engine::DisplayObject> w = engine::weak(obj);
    p.onStart = [w]() {
        if (engine::DisplayObject* o = w.get()) o->alpha = 1.f;
    };
    rt().tweenFrom(obj, std::move(p));
}

void inLeft(engine::DisplayObject* obj, double delay, Callback onComplete) {
    if (!obj) return;
    TweenParams p = params(ANIMATE_DURATION, delay, engine::Easing::outCirc, std::move(onComplete));
    // Starts two widths left of the screen's edge: with LEFT at 0 and a width of 50, from x =
    // -100.
    p.set(Prop::X, Screen::LEFT - obj->width() * 2.f);
    rt().tweenFrom(obj, std::move(p));
}

void inRight(engine::DisplayObject* obj, double delay, Callback onComplete) {
    if (!obj) return;
    TweenParams p = params(ANIMATE_DURATION, delay, engine::Easing::outCirc, std::move(onComplete));
    p.set(Prop::X, Screen::RIGHT + obj->width());
    rt().tweenFrom(obj, std::move(p));
}

void inBottom(engine::DisplayObject* obj, double delay, Callback onComplete) {
    if (!obj) return;
    TweenParams p = params(ANIMATE_DURATION, delay, engine::Easing::outCirc, std::move(onComplete));
    p.set(Prop::Y, Screen::BOTTOM + obj->height());
    rt().tweenFrom(obj, std::move(p));
}

void fadeIn(engine::DisplayObject* obj, double delay, Callback onComplete, float targetAlpha) {
    if (!obj) return;
    // Must come before tweenFrom, which takes the present alpha as its goal. An object left at 0
    // by a fade out would otherwise fade from 0 to 0.
    obj->alpha = targetAlpha;
    TweenParams p = params(ANIMATE_DURATION, delay, nullptr, std::move(onComplete));
    p.set(Prop::Alpha, 0.f);
    rt().tweenFrom(obj, std::move(p));
}

void fadeOut(engine::DisplayObject* obj, double delay, Callback onComplete, bool restore) {
    if (!obj) return;
    // Taken at the call, not after the delay, so an alpha changed while waiting is not what gets
    // restored.
    float before = obj->alpha;
    engine::Weak<engine::DisplayObject> w = engine::weak(obj);
    // Without a restore the caller's completion is the tween's own: no wrapper to allocate.
    TweenParams p = params(ANIMATE_DURATION, delay, nullptr,
                           !restore ? std::move(onComplete) : Callback([w, before, onComplete]() {
                               // Restored before onComplete runs, so the caller's code sees the
                               // old alpha and may change it. The callback itself does not depend
                               // on the object still being there.
                               if (engine::DisplayObject* o = w.get()) o->alpha = before;
                               if (onComplete) onComplete();
                           }));
    p.set(Prop::Alpha, 0.f);
    rt().tweenTo(obj, std::move(p));
}

void fadeOutNoReset(engine::DisplayObject* obj, double delay, Callback onComplete) {
    fadeOut(obj, delay, std::move(onComplete), false);
}

void fadeInUp2(engine::DisplayObject* obj, double delay, Callback onComplete) {
    if (!obj) return;
    TweenParams p = params(ANIMATE_DURATION, delay, engine::Easing::outQuad, std::move(onComplete));
    // Starts 50 below its place: laid out at y = 200, it rises from 250.
    p.set(Prop::Alpha, 0.f).set(Prop::Y, obj->y + 50.f);
    rt().tweenFrom(obj, std::move(p));
}

void fadeInDown(engine::DisplayObject* obj, double delay, Callback onComplete) {
    if (!obj) return;
    // Takes the default duration of TweenParams instead of ANIMATE_DURATION.
    TweenParams p = params(TweenParams{}.time, delay, engine::Easing::outQuad, std::move(onComplete));
    p.set(Prop::Alpha, 0.f).set(Prop::Y, obj->y - 50.f);
    rt().tweenFrom(obj, std::move(p));
}

void fadeOutDown2(engine::DisplayObject* obj, double delay, Callback onComplete, bool restore) {
    if (!obj) return;
    float alpha = obj->alpha, y = obj->y;
    engine::Weak<engine::DisplayObject> w = engine::weak(obj);
    TweenParams p = params(ANIMATE_DURATION, delay, engine::Easing::outQuad, [w, alpha, y, restore, onComplete]() {
        if (restore) {
            if (engine::DisplayObject* o = w.get()) {
                o->alpha = alpha;
                // Only y goes back; x stays as it is now, so a sideways move made during the fade
                // is kept.
                o->setPosition(o->x, y);
            }
        }
        // Runs with or without the object, so a callback that needs it must check for itself, as
        // Alert does.
        if (onComplete) onComplete();
    });
    p.set(Prop::Alpha, 0.f).set(Prop::Y, y + 50.f);
    rt().tweenTo(obj, std::move(p));
}

}  // namespace AnimationUtils
}  // namespace game

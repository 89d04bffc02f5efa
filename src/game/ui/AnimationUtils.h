#pragma once

#include <functional>

#include "engine/DisplayObject.h"

namespace game {

// The game's vocabulary of motion. Every preset does nothing (and never calls back) when given
// no object. "From" presets put the object at the given values at once and animate back to
// the values it had, so screens lay objects out at their final places and then call them.
namespace AnimationUtils {
constexpr double ANIMATE_DURATION = 350.0;
constexpr float TAP_BOUNCE_OVERSHOOT = 0.07f;

using Callback = std::function<void()>;

// Cancels the object's tweens, then scales by +amount, -amount, +0.07, -0.07, each over
// stepTime; cancels its tweens again and calls onComplete.
void tapBounce(engine::DisplayObject* obj, float amount, double stepTime, Callback onComplete = {});
// Swings the scale between its present value and that minus amount, one period per leg,
// until the object's tweens are cancelled.
void inifiniteZoom(engine::DisplayObject* obj, float amount, double period);
void zoomIn(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void inLeft(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void inRight(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void inBottom(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void fadeIn(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {}, float targetAlpha = 1.f);
void fadeOut(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {}, bool restore = false);
void fadeOutNoReset(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void fadeInUp2(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void fadeInDown(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {});
void fadeOutDown2(engine::DisplayObject* obj, double delay = 0, Callback onComplete = {}, bool restore = false);
}  // namespace AnimationUtils

}  // namespace game

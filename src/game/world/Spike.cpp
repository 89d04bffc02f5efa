/*
 * Makes a tooth beyond the right of the screen, scrolls it and asks for recycling at the left
 * limit. Its own random scale is drawn once, at creation or, for a tooth made while the pools were
 * preparing, at first use.
 */
#include "game/world/Spike.h"

#include "engine/Runtime.h"
#include "game/core/Display.h"
#include "game/core/Fatal.h"
#include "game/core/GameContext.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"

namespace game {

void Spike::onCreate(const Options& options) {
    const auto* o = dynamic_cast<const Opts*>(&options);
    if (!o || o->name.empty()) fatal("Spike: frame name is not set");
    Props p;
    p.frameName = o->name;
    view = Display::newImage(nullptr, Screen::WIDTH * 1.5f, 0, imagePath, p);
    // Unscaled width: the limit must hold for the largest scale a placement may give.
    offset = Screen::LEFT - Screen::WIDTH * 0.5f - view->width() * 0.5f;
    if (!(hasContext() && context().pools().preparing())) drawScale();
}

void Spike::drawScale() {
    scaleDrawn_ = true;
    const float s = static_cast<float>(runtime().random().next(7, 10)) / 10.f;
    view->setScale(s, s);
}

void Spike::onFirstUse() {
    if (!scaleDrawn_ && view) drawScale();
}

void Spike::onUpdate(float dt) {
    if (!view) return;
    if (view->x <= offset) {
        recycle();
        return;
    }
    view->translate(finalSpeed * dt, 0);
}

// The position is left alone: a tooth shown again without being placed anew would still be past
// offset and be recycled at once.
void Spike::preRecycle() {
    isPause = true;
    if (view) view->isVisible = false;
}

}  // namespace game

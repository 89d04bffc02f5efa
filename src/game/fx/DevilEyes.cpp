/*
 * Moves an eyes image with scrollAndWrap while blinkIn counts down to each switch of its alpha;
 * open times are random, shut ones last BLINK.
 */
#include "game/fx/DevilEyes.h"

#include "engine/Runtime.h"
#include "game/fx/Tree.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

namespace {
float openTime(engine::Random& rnd) { return static_cast<float>(rnd.next(25, 45)) / 10.f; }
}  // namespace

void DevilEyes::onCreate(const Options&) {
    Props p;
    p.frameName = "eyes";
    p.alpha = ALPHA;
    view = Display::newImage(nullptr, 0, 0, Globals::_IMAGE_PATH_, p);
    // With LEFT 0, WIDTH 320 and an image 40 wide, offset is -20 and hideOffset 380.
    offset = Screen::LEFT - view->width() * 0.5f;
    hideOffset = Screen::WIDTH - 3.f * offset;
    blinkIn = openTime(runtime().random());
}

void DevilEyes::onUpdate(float dt) {
    scrollAndWrap(*this, offset, hideOffset, dt);
    blinkIn -= dt;
    if (blinkIn > 0.f || !view) return;
    shut = !shut;
    view->alpha = shut ? 0.f : ALPHA;
    blinkIn = shut ? BLINK : openTime(runtime().random());
}

}  // namespace game

/*
 * Hangs one beam at a random slant and lets scrollAndWrap move it every update.
 */
#include "game/fx/Light.h"

#include "engine/Runtime.h"
#include "game/fx/Tree.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

void Light::onCreate(const Options&) {
    engine::Random& rnd = runtime().random();
    Props p;
    p.frameName = "light";
    p.anchorX = 1.f;
    p.anchorY = 0.5f;
    p.rotation = -static_cast<float>(rnd.next(55, 80));
    view = Display::newImage(nullptr, 0, 0, Globals::_IMAGE_PATH_, p);
    speedScale = SPEED_SCALE;
    finalSpeed = speed * speedScale;
    // Needs the view's width, so the image comes first. With LEFT 0, WIDTH 480 and a beam 100
    // wide, offset is -50 and hideOffset 580.
    offset = Screen::LEFT - view->width() * 0.5f;
    hideOffset = Screen::WIDTH - 2.f * offset;
}

void Light::onUpdate(float dt) { scrollAndWrap(*this, offset, hideOffset, dt); }

}  // namespace game

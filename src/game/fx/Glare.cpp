/*
 * Creates the glow image and scrolls it slower than the world.
 */
#include "game/fx/Glare.h"

#include "game/fx/Tree.h"
#include "game/core/Display.h"
#include "game/core/Screen.h"

namespace game {

void Glare::onCreate(const Options&) {
    Props p;
    p.width = SIZE;
    p.height = SIZE;
    p.alpha = ALPHA;
    view = Display::newImage(nullptr, 0, 0, TEXTURE, p);
    speedScale = SPEED_SCALE;
    finalSpeed = speed * speedScale;
    offset = Screen::LEFT - view->width() * 0.5f;
}

// Screen width plus a margin on both sides: with LEFT at 0 and a width of 200, offset is -100 and
// the distance WIDTH + 200.
float Glare::wrapDistance() const { return Screen::WIDTH - 2.f * offset; }

void Glare::onUpdate(float dt) { scrollAndWrap(*this, offset, wrapDistance(), dt); }

}  // namespace game

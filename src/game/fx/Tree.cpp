/*
 * Gives a tree a random look and scrolls it: onCreate works out the speed and wrap distances, and
 * onUpdate hands them to scrollAndWrap.
 */
#include "game/fx/Tree.h"

#include <string>

#include "engine/Runtime.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

void scrollAndWrap(BaseView& v, float offset, float distance, float dt) {
    if (!v.view) return;
    // The wrap frame moves on as well, or every wrap would leave the view one frame behind its row.
    if (v.view->x < offset) v.view->x += distance;
    v.view->x += v.finalSpeed * dt;
}

void Tree::onCreate(const Options& options) {
    // The cast is unchecked, so the caller must pass Tree::Opts.
    const auto& o = static_cast<const Opts&>(options);
    engine::Random& rnd = runtime().random();
    static const char* const frames[] = {"tree_01", "tree_02", "tree_03", "tree_04"};
    Props p;
    p.frameName = frames[rnd.next(1, 4) - 1];
    p.anchorX = 0.5f;
    p.anchorY = 1.f;
    p.rotation = static_cast<float>(rnd.next(-10, 10));
    p.scale = o.scale;
    float grey = o.color.value_or(0.22f);
    p.fill = engine::Paint::solid(engine::Color{grey, grey, grey, 1.f});
    view = Display::newImage(nullptr, 0, 0, Globals::_IMAGE_PATH_, p);
    speedScale = o.rowSpeedScale ? *o.rowSpeedScale : static_cast<float>(rnd.next(2, 3)) / 10.f;
    finalSpeed = speed * speedScale;
    // With LEFT 0, WIDTH 480 and a tree 100 wide, offset is -50 and hideOffset 630: a tree
    // wrapping at about -50 lands near 580, its left edge 50 beyond the screen's right.
    offset = Screen::LEFT - view->width() * 0.5f;
    hideOffset = Screen::WIDTH - 3.f * offset;
}

void Tree::onUpdate(float dt) { scrollAndWrap(*this, offset, hideOffset, dt); }

}  // namespace game

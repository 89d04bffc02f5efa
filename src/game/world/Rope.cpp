/*
 * Turns the inherited tooth into one that hangs from Y.
 */
#include "game/world/Rope.h"

namespace game {

void Rope::onCreate(const Options& options) {
    Spike::onCreate(options);
    view->anchorX = 0.5f;
    view->anchorY = 0.f;
    view->setPosition(view->x, Y);
}

}  // namespace game

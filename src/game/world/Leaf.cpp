/*
 * Switches a leaf's flags, view and body together on entering and leaving the pool; a missing view
 * or body is skipped.
 */
#include "game/world/Leaf.h"

namespace game {

void Leaf::onPreCreate(Opts& options) {
    if (options.name.empty()) options.name = "leaf_small";
}

void Leaf::resume() {
    hit = false;
    isPause = false;
    if (view) view->isVisible = true;
    if (body) body->setActive(true);
}

void Leaf::preRecycle() {
    isPause = true;
    if (view) view->isVisible = false;
    if (body) body->setActive(false);
}

}  // namespace game

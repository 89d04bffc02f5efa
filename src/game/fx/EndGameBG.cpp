/*
 * Adds one scaled leaf left of centre and starts its fall with the caller's callback.
 */
#include "game/fx/EndGameBG.h"

#include "game/fx/TitleLeaf.h"
#include "game/core/Screen.h"

namespace game {

void EndGameBG::onCreate(const Options& options) {
    const auto* o = dynamic_cast<const Opts*>(&options);
    TitleLeaf::Opts lo;
    lo.parent = this;
    lo.scale = LEAF_SCALE;
    leaf = add<TitleLeaf>(lo);
    leaf->view->x = Screen::CENTER_X + LEAF_OFFSET_X;
    std::function<void()> done;
    // Options of another type leave done empty.
    if (o) done = o->onLeafFallen;
    leaf->animateFinishGame(std::move(done));
}

}  // namespace game

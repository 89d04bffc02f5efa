/*
 * Fills in a leaf's default name; one already given stays.
 */
#include "game/world/Leaf.h"

namespace game {

void Leaf::onPreCreate(Opts& options) {
    if (options.name.empty()) options.name = "leaf_small";
}

}  // namespace game

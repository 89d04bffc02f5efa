#pragma once

#include <optional>

#include "game/core/View.h"

namespace game {

// Moves a backdrop view by finalSpeed × dt along x; once it has passed `offset` on the left it
// first jumps `distance` to the right, so that it comes in again from the right.
void scrollAndWrap(BaseView& v, float offset, float distance, float dt);

// One tree silhouette of the forest: an atlas frame "tree_01".."tree_04" standing on the
// middle of its bottom edge, tilted a little and tinted grey. It scrolls with the world at its
// row's factor and wraps around from the left edge to the right for ever.
class Tree : public View {
public:
    struct Opts : Options {
        // The row's scroll factor; a tree made without one takes 0.2 or 0.3.
        std::optional<float> rowSpeedScale;
        // Grey level of red, green and blue; 0.22 when none is given.
        std::optional<float> color;
        float scale = 1.f;
    };

    // Left of this x the tree has left the screen.
    float offset = 0.f;
    // How far right a tree that has left is moved. The forest sets one value for a whole row so
    // that the row keeps its spacing.
    float hideOffset = 0.f;

    void onCreate(const Options& options) override;
    void onUpdate(float dt) override;
};

}  // namespace game

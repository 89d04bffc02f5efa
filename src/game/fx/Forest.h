#pragma once

#include <vector>

#include "game/core/ViewGroup.h"

namespace game {

class Tree;
class DevilEyes;

// The dark forest behind the play field: three rows of tree silhouettes, each further row
// smaller, lighter and slower (parallax). Trees are never recycled: a tree that leaves on the
// left comes in again from the right, and a row keeps its trees and spacing for good.
class Forest : public ViewGroup {
public:
    struct Opts : Options {
        // Both screens pass false: the eyes are left out altogether.
        bool showDevilEyes = true;
    };

    // One row's options.
    struct RowOpts {
        bool randomSize = false;
        int minHeight = 10, maxHeight = 10;  // tenths of the full size, when randomSize
        float speedScale = 0.2f;
        float color = 0.22f;
    };

    // The rows' trees in making order (back row first), for callers that look at a row.
    std::vector<std::vector<Tree*>> rows;
    std::vector<DevilEyes*> devilEyes;

    void onCreate(const Options& options) override;
    // Lays one row along the bottom edge, left to right, until it reaches past the right edge.
    void createTrees(const RowOpts& options);
    // A pair of eyes between two trees of the last row made.
    void createDevilEyes();
};

}  // namespace game

#pragma once

#include <functional>

#include "game/core/ViewGroup.h"

namespace game {

class TitleLeaf;

// The finale's backdrop: a big leaf that falls down the screen, glides to the centre and then
// calls onLeafFallen.
class EndGameBG : public ViewGroup {
public:
    struct Opts : Options {
        std::function<void()> onLeafFallen;
    };
    static constexpr float LEAF_SCALE = 0.587f;
    static constexpr float LEAF_OFFSET_X = -50.f;  // from CENTER_X

    TitleLeaf* leaf = nullptr;

    void onCreate(const Options& options) override;
    void preDestroy() override {}
};

}  // namespace game

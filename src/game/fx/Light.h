#pragma once

#include "game/core/View.h"

namespace game {

// A light shaft: the atlas beam "light" hanging from its bright right end and slanting down
// to the left. It drifts with the world at a tenth of the scroll speed and wraps around.
class Light : public View {
public:
    static constexpr float SPEED_SCALE = 0.1f;

    float offset = 0.f;
    float hideOffset = 0.f;

    void onCreate(const Options& options) override;
    void onUpdate(float dt) override;
};

}  // namespace game

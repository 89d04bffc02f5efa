#pragma once

#include "game/world/Spike.h"

namespace game {

// A root hanging from the cave's ceiling, 5 above the content area's top. Behaves like a
// tooth; its container makes it with speedScale 1.05 so it drifts a little faster than the world.
class Rope : public Spike {
public:
    static constexpr float Y = -5.f;
    static constexpr float SPEED_SCALE = 1.05f;

    // As a tooth, hung by the middle of its top edge at y = Y.
    void onCreate(const Options& options) override;
};

}  // namespace game

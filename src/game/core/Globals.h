#pragma once

#include <memory>
#include <string>

#include "game/world/PhysicsData.h"

namespace game {

// What start-up decides for one game from its command line and shipped files: each game
// context holds one, set before any screen reads it. The two values every game shares are
// constants.
struct Globals {
    bool DEBUG = false;
    // Each designed block played as a level of its own.
    bool testMode = false;
    // Shipped levels, but a run starts at a chosen level.
    bool testRealLevelMode = false;
    // Where the test level counter of either developer mode starts.
    int testStartLevel = 1;
    // The playable levels: 16, or every designed block in the test mode.
    int _MAX_LEVEL_ = 16;
    static constexpr float _CELL_SIZE_ = 18.75f;
    static inline const std::string _IMAGE_PATH_ = "asset/images/sprite.png";
    // The body data scaled to content units, shared by every body of the game; none until
    // start-up (or a fixture) reads it.
    std::shared_ptr<const PhysicsData> _PHYSICS_DATA_ = std::make_shared<PhysicsData>();

    // The developer test mode with its level count, as start-up sets them together.
    void setTestMode(bool on) {
        testMode = on;
        _MAX_LEVEL_ = on ? 160 : 16;
    }
};

}  // namespace game

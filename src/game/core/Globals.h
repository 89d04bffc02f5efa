#pragma once

#include <memory>
#include <string>

#include "game/world/PhysicsData.h"

namespace game {

// Game-wide values that start-up sets once, before any game module reads them.
struct Globals {
    static inline bool DEBUG = false;
    // Each designed block played as a level of its own.
    static inline bool testMode = false;
    // Shipped levels, but a run starts at a chosen level.
    static inline bool testRealLevelMode = false;
    // Where the test level counter of either developer mode starts.
    static inline int testStartLevel = 1;
    static inline int _MAX_LEVEL_ = 16;
    static inline float _CELL_SIZE_ = 18.75f;
    static inline std::string _IMAGE_PATH_ = "asset/images/sprite.png";
    // The body data scaled to content units, shared by every body of the game.
    static inline std::shared_ptr<const PhysicsData> _PHYSICS_DATA_ = std::make_shared<PhysicsData>();
};

}  // namespace game

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/Globals.h"
#include "game/core/Handler.h"
#include "game/level/Level.h"

namespace engine {
class Random;
}

namespace game {

class Blocks;

class PoolManager;

// Sent when the last level (maxLevel) has passed; lastLevel is back in its pool by then.
struct AllLevelsEvent {
    Level* lastLevel = nullptr;
    int levelNum = 0;
};
using AllLevelsHandler = Handler<AllLevelsEvent>;

// Streams the world into the game view level by level: puts a level into play, lets each
// level lay out its blocks as they come into view, puts the next level into play where the
// last block of the one before ends, and reports each level that has scrolled past. One per
// game view; it moves nothing itself.
class LevelBuilder {
public:
    struct Options {
        PoolManager* poolManager = nullptr;  // required: the pools "level", "block" and objects
        std::optional<float> left;           // default LEFT
        std::optional<float> bottom;         // default BOTTOM
        LevelHandler onFinishLevel;
        AllLevelsHandler onFinishAllLevels;
        // The block table the levels draw from; the shipped one when null.
        const Blocks* blocks = nullptr;
        // The developer mode and the level count the levels follow (the game context's).
        Globals globals;
        // Required: the game's one generator, which draws each level's blocks.
        engine::Random* random = nullptr;
    };
    struct Entry {
        std::string id;
        Level* level = nullptr;
    };

    // Fails with "Level Builder: pool manager is not set" without a pool manager, and with
    // "Level Builder: random generator is not set" without a generator.
    explicit LevelBuilder(const Options& options);
    // Levels hold handlers bound to this builder: it stays where it was made.
    LevelBuilder(const LevelBuilder&) = delete;
    LevelBuilder& operator=(const LevelBuilder&) = delete;

    PoolManager* poolManager = nullptr;
    float left = 0.f, bottom = 0.f;
    LevelHandler onFinishLevel;
    AllLevelsHandler onFinishAllLevels;
    const Blocks* blocks = nullptr;
    Globals globals;
    engine::Random* random = nullptr;
    int maxLevel = 0;
    // The levels in play under their ids ("#0" ... "#17"), in the order they came into play.
    std::vector<Entry> levelList;
    // The level put into play last; it may be back in its pool by now.
    Level* currentShowLevel = nullptr;
    float speed = 0.f;

    // Forgets every level in play (their objects go back with the game view's recycleAll).
    void reset();
    // Puts level n into play from leftPx (the level's own default when none is given) on
    // bottomPx (default bottom). Any n above _MAX_LEVEL_ is the final level, 17.
    void renderLevel(int n, std::optional<float> leftPx = std::nullopt,
                     std::optional<float> bottomPx = std::nullopt);
    // Every level in play tests its blocks; laying out and reporting happen from here.
    void update(float dt);
    void updateSpeed(float newSpeed);
    // Whether level n exists; logs when it does not.
    bool loadLevel(int n);
    // The level in play under that id, or null.
    Level* level(const std::string& id) const;

    void onLevelShown(const LevelEvent& event);
    void onLevelPassed(const LevelEvent& event);

private:
    void dropEmptyEntries();
    int updating_ = 0;
};

}  // namespace game

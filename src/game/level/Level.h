#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/BasePoolObject.h"
#include "game/level/LevelDb.h"
#include "game/level/Block.h"
#include "game/core/Handler.h"

namespace engine {
class Random;
}  // namespace engine

namespace game {

class Blocks;
struct Globals;

class Level;
class PoolManager;
struct BlockRecord;

struct LevelEvent {
    Level* target = nullptr;
    int levelNum = 0;
};
using LevelHandler = Handler<LevelEvent>;

// One level in play: chooses its blocks (the start block, then numBlocks distinct blocks of the
// level's ten drawn at random) and lays them out one after the other, each where the one
// before ends, as each comes into view. Tells the builder when its last block has come into
// view and when all its blocks have scrolled past. Comes from the pool "level".
class Level : public BasePoolObject {
public:
    struct Opts : Options {
        PoolManager* poolManager = nullptr;
    };
    struct SetOptions {
        std::string levelId;
        int levelNum = 0;
        float speed = 0.f;
        LevelRecord levelData;
        LevelHandler onLevelShown, onLevelPassed;
        // The block table the level draws from; the shipped one when null.
        const Blocks* blocks = nullptr;
        // Required: the developer mode and the level count (its builder's), and the generator
        // that draws the blocks.
        const Globals* globals = nullptr;
        engine::Random* random = nullptr;
    };
    // A laid-out block that has not yet passed, under its record's id.
    struct Entry {
        std::string id;
        Block* block = nullptr;
    };

    PoolManager* poolManager = nullptr;
    std::string levelId;
    int levelNum = 0;
    LevelRecord levelData;
    // Blocks of this level in play, start block included; −1 while in the pool.
    int numBlocks = 0;
    // The records to lay out, in order (records of the shared block table).
    std::vector<const BlockRecord*> blocksData;
    // In the order they were laid out.
    std::vector<Entry> blocksList;
    int currentRenderedBlockIdx = 0;
    int numBlockPassed = 0;
    float leftPx = 0.f, bottomPx = 0.f;
    // Where the next block starts: the right edge of the block laid out last.
    std::optional<float> nextLeftPx;
    bool isRendering = false;
    float speed = 0.f;
    LevelHandler onLevelShown, onLevelPassed;
    const Blocks* blocks = nullptr;
    const Globals* globals = nullptr;
    engine::Random* random = nullptr;

    // Fails with "Block build: pool manager is not set" without Opts::poolManager.
    void init(const Options& options) override;
    // Readies the level for a new use and draws its blocks (readBlocksData), with the game's
    // seeded generator.
    void set(const SetOptions& options);
    // Lays out the first block at leftPx (RIGHT + 50 when none is given).
    void renderLevel(std::optional<float> left, float bottom);
    // Lays out the next record of blocksData where the last block ends; false when every
    // block has been laid out.
    bool renderNextBlock();
    void update(float dt);
    void updateSpeed(float newSpeed);
    // nextLeftPx, or RIGHT when unset.
    float getRightPx() const;
    // The block laid out under that id and not yet passed, or null.
    Block* block(const std::string& id) const;
    void resume() override;
    void postRecycle() override;

    void onBlockShown(const BlockEvent& event);
    void onBlockPassed(const BlockEvent& event);

private:
    void readBlocksData();
    // Changes whenever the level is set or recycled, so a frame that started with one use of
    // this object stops when a callback has ended that use.
    unsigned generation_ = 0;
    int updating_ = 0;
    // Room for readBlocksData's lists, kept between uses.
    std::vector<const BlockRecord*> candidates_, startBlocks_;
};

}  // namespace game

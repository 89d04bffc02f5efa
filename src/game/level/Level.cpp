/*
 * Plays one level as a chain of blocks driven by their events. After set has drawn the records and
 * renderLevel has placed the first block, each shown event places the next block, and each passed
 * event returns a block to the pool and counts towards the level's end. These events can arrive
 * while update walks blocksList, so entries are then blanked rather than erased, and generation_
 * reveals that set or postRecycle has ended the use being walked.
 */
#include "game/level/Level.h"

#include "game/level/Blocks.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/level/BlockDb.h"
#include "game/core/Fatal.h"
#include "game/core/Globals.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"

namespace game {

namespace {
// Enough for the longest level (the start block and seven more) without growing in play.
constexpr size_t kBlockSlots = 8;
}  // namespace

void Level::init(const Options& options) {
    const auto* o = dynamic_cast<const Opts*>(&options);
    // The cast gives null for options of another type, so those fail in the same way as a missing
    // pool manager.
    if (!o || !o->poolManager) fatal("Block build: pool manager is not set");
    poolManager = o->poolManager;
    blocksData.reserve(kBlockSlots);
    blocksList.reserve(kBlockSlots);
    candidates_.reserve(BlockDb::kBlocksPerLevel);
    startBlocks_.reserve(1);
}

// Leaves isPause as it is. Since postRecycle pauses the level, a reused one needs resume before
// update moves it.
void Level::set(const SetOptions& options) {
    ++generation_;
    levelId = options.levelId;
    levelNum = options.levelNum;
    speed = options.speed;
    levelData = options.levelData;
    onLevelShown = options.onLevelShown;
    onLevelPassed = options.onLevelPassed;
    blocks = options.blocks;
    // Checked before readBlocksData, which dereferences both pointers.
    if (!options.globals || !options.random)
        fatal("Level: set without the game's globals or generator (SetOptions::globals, ::random)");
    globals = options.globals;
    random = options.random;
    // Until renderLevel sets a new start, getRightPx falls back to Screen::RIGHT instead of the
    // previous use's edge.
    nextLeftPx.reset();
    isRendering = false;
    readBlocksData();
}

void Level::readBlocksData() {
    blocksData.clear();
    numBlocks = levelData.numBlocks;
    const Blocks& table = blocks ? *blocks : Blocks::shared();
    std::vector<const BlockRecord*>& candidates = candidates_;
    BlockDb::getByLevel(levelNum, *globals, table, candidates);
    if (candidates.empty()) {
        engine::Log::debug("Level: blocks corresponding to level " + std::to_string(levelNum) + " not exist");
        // With a count of zero, renderNextBlock refuses at once and renderLevel leaves isRendering
        // false.
        numBlocks = 0;
    } else {
        // Only playable levels get the start block in front; level 0 and the final level consist
        // of their own block.
        if (levelNum >= 1 && levelNum <= globals->_MAX_LEVEL_) {
            BlockDb::getByLevel(0, *globals, table, startBlocks_);
            if (!startBlocks_.empty()) blocksData.push_back(startBlocks_.front());
            // The total includes the start block: a levelData.numBlocks of 5 gives 6, one start
            // block and five draws. If the start block has no record, the loop below draws a sixth
            // block in its place.
            numBlocks = levelData.numBlocks + 1;
        }
        while (static_cast<int>(blocksData.size()) < numBlocks && !candidates.empty()) {
            // The pick counts from 1, hence the minus one below: a pick of 3 takes candidate 2.
            int pick = random->next(static_cast<int>(candidates.size()));
            blocksData.push_back(candidates[static_cast<size_t>(pick - 1)]);
            // Removing the drawn record is what keeps the blocks of a level distinct, and it
            // shrinks the range of the next draw.
            candidates.erase(candidates.begin() + (pick - 1));
        }
        // A level that asks for more blocks than it has (or whose start block is missing)
        // plays the blocks it has, so that it can still pass.
        if (static_cast<int>(blocksData.size()) < numBlocks) {
            engine::Log::debug("Level: level " + std::to_string(levelNum) + " has only " +
                               std::to_string(blocksData.size()) + " blocks");
            // The count must match the records really held, because onBlockPassed reports the end
            // only when it reaches numBlocks.
            numBlocks = static_cast<int>(blocksData.size());
        }
    }
    blocksList.clear();
    numBlockPassed = 0;
    currentRenderedBlockIdx = 0;
}

void Level::renderLevel(std::optional<float> left, float bottom) {
    leftPx = left.value_or(Screen::RIGHT + 50.f);
    bottomPx = bottom;
    // Must be set before renderNextBlock, which takes the block's left edge from here.
    nextLeftPx = leftPx;
    if (!renderNextBlock()) {
        engine::Log::debug("Level: block does not exist");
        return;
    }
    isRendering = true;
}

bool Level::renderNextBlock() {
    if (currentRenderedBlockIdx >= numBlocks ||
        currentRenderedBlockIdx >= static_cast<int>(blocksData.size()))
        return false;
    const BlockRecord* record = blocksData[static_cast<size_t>(currentRenderedBlockIdx)];
    BasePoolObject* obj = poolManager->acquire("block");
    auto* block = dynamic_cast<Block*>(obj);
    if (!block) fatal("Level: the pool \"block\" hands out something that is not a block");
    block->resume();
    Block::SetOptions so;
    so.blockId = record->id;
    so.levelId = levelId;
    so.leftPx = nextLeftPx.value_or(Screen::RIGHT + 50.f);
    so.bottomPx = bottomPx;
    // Takes the current speed, so a block laid out after updateSpeed moves at the same pace as
    // those before it.
    so.speed = speed;
    // Capturing only this keeps the handlers inside std::function: no allocation per block.
    so.onBlockShown = BlockHandler([this](const BlockEvent& e) { onBlockShown(e); });
    so.onBlockPassed = BlockHandler([this](const BlockEvent& e) { onBlockPassed(e); });
    block->set(so);
    block->build(*record);
    blocksList.push_back(Entry{record->id, block});
    ++currentRenderedBlockIdx;
    return true;
}

void Level::update(float dt) {
    if (isPause) return;
    // Remembered so that the walk can tell, after each block's update, whether a callback has set
    // or recycled this level.
    const unsigned generation = generation_;
    ++updating_;
    // By index: blocks laid out during this walk are appended and tested in the same frame,
    // so a short block fills the screen at once; passed ones are blanked and dropped after.
    for (size_t i = 0; i < blocksList.size(); ++i) {
        // Copied out because the update below may append to blocksList and move its entries; a
        // reference or iterator could be left dangling.
        Block* b = blocksList[i].block;
        if (!b) continue;
        b->update(dt);
        // The list now belongs to another use or is empty, so the walk stops without touching it,
        // but still undoes its own count in updating_.
        if (generation != generation_) {
            --updating_;
            return;
        }
    }
    // Only the outermost walk erases; doing so in a nested one would shift entries under the outer
    // index.
    if (--updating_ == 0)
        blocksList.erase(std::remove_if(blocksList.begin(), blocksList.end(),
                                        [](const Entry& e) { return e.block == nullptr; }),
                         blocksList.end());
}

void Level::updateSpeed(float newSpeed) {
    speed = newSpeed;
    for (const Entry& e : blocksList)
        if (e.block) e.block->updateSpeed(newSpeed);
}

float Level::getRightPx() const { return nextLeftPx.value_or(Screen::RIGHT); }

Block* Level::block(const std::string& id) const {
    for (const Entry& e : blocksList)
        if (e.block && e.id == id) return e.block;
    return nullptr;
}

void Level::resume() { isPause = false; }

// The new generation stops an update still in progress. A numBlocks of -1 cannot equal a count of
// passed blocks, which starts at 0.
void Level::postRecycle() {
    ++generation_;
    pause();
    blocksData.clear();
    blocksList.clear();
    numBlocks = -1;
    numBlockPassed = 0;
    isRendering = false;
}

// The next block starts exactly at this one's right edge: an edge at 900 makes 900 the next left
// edge. When no record is left to lay out, the level itself is reported as shown.
void Level::onBlockShown(const BlockEvent& event) {
    nextLeftPx = event.target->getRightPx();
    if (renderNextBlock()) return;
    if (onLevelShown)
        onLevelShown(LevelEvent{this, levelNum});
    else
        engine::Log::debug("Level passed handler is not set");
}

void Level::onBlockPassed(const BlockEvent& event) {
    Block* b = event.target;
    for (Entry& e : blocksList) {
        if (e.block != b) continue;
        if (updating_ > 0)
            e.block = nullptr;  // dropped after the walk
        else
            e = Entry{};
    }
    if (updating_ == 0)
        blocksList.erase(std::remove_if(blocksList.begin(), blocksList.end(),
                                        [](const Entry& e) { return e.block == nullptr; }),
                         blocksList.end());
    // The entry has been blanked or removed by now, so the list no longer leads to a block that
    // the pool may hand out again.
    poolManager->recycle("block", b);
    ++numBlockPassed;
    // Equality makes the report come once, at the last block: with 6 blocks, on the sixth pass.
    // The handler runs last because it may set or recycle this level, and no member is touched
    // after it.
    if (numBlockPassed == numBlocks) {
        if (onLevelPassed)
            onLevelPassed(LevelEvent{this, levelNum});
        else
            engine::Log::debug("Level passed handler is not set");
    }
}

}  // namespace game

/*
 * Follows the hero from block to block and turns each change into a timed record with the lowest
 * energy seen on the way. update finds the block the hero is in, closes the finished stretch
 * through leaveBlock, opens the next one and then lowers the energy minima. block_ and level_ hold
 * the open stretches; blocks_ and levels_ collect the closed ones, and left() looks back through
 * them so that a block just finished is not entered again. finish ends the log, after which
 * further calls to update or finish change nothing.
 */
#include "autoplay/RunLog.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Trace.h"
#include "game/core/Globals.h"
#include "game/level/Block.h"
#include "game/level/BlockDb.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/run/GameView.h"
#include "game/world/Energy.h"
#include "game/world/Hero.h"

namespace autoplay {

namespace {
// Rounds half away from zero. The cast cuts toward zero, so the half must carry the sign of v:
// 1.237 gives 124.2, then 124 and 1.24, and -1.237 gives -124.2, then -124 and -1.24.
double round2(double v) {
    return static_cast<double>(static_cast<long long>(v * 100.0 + (v < 0 ? -0.5 : 0.5))) / 100.0;
}
}  // namespace

RunLog::RunLog() {
    levels_.reserve(32);
    blocks_.reserve(256);
}

void RunLog::update(const game::GameView& view, double nowMs) {
    if (finished_ || !view.levelBuilder || !view.hero) return;
    const float energy = view.energy ? view.energy->size : 0.f;
    const float heroX = view.hero->pX;
    // The hero is in the block whose end rock is the nearest one still ahead of it.
    const game::Level* inLevel = nullptr;
    const game::Block* in = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& entry : view.levelBuilder->levelList) {
        if (!entry.level) continue;
        for (const auto& b : entry.level->blocksList) {
            if (!b.block || !b.block->lastRock || left(entry.level->levelNum, b.block->blockId)) continue;
            const float right = b.block->getRightPx();
            if (right > heroX && right < nearest) {
                nearest = right;
                in = b.block;
                inLevel = entry.level;
            }
        }
    }
    // The clock starts with the first update that has a level builder and a hero, even if no block
    // is found yet.
    if (!started_) {
        started_ = true;
        startMs_ = nowMs;
    }
    // Ids are compared together with the level number, so the same block id in the next level
    // still counts as a new block.
    if (in && (in->blockId != block_.block || inLevel->levelNum != block_.level)) {
        const bool newLevel = inLevel->levelNum != level_.level;
        // This must come before block_ and level_ are overwritten, since leaveBlock reads both. A
        // level of -1 means nothing has been entered yet, so there is nothing to close.
        if (block_.level >= 0) leaveBlock(nowMs, newLevel);
        block_ = Stretch{};
        block_.level = inLevel->levelNum;
        block_.block = in->blockId;
        block_.startBlock = in->blockId == "#" + std::to_string(game::BlockDb::startBlock());
        block_.enteredMs = nowMs;
        block_.minEnergy = energy;
        if (newLevel) {
            // The level's stretch begins as a copy of its first block's, with the same entry time
            // and starting energy. Only the block id is dropped, as it would name just that one
            // block.
            level_ = block_;
            level_.block.clear();
        }
    }
    // The frame that enters a block counts toward the new block, because the old one is already
    // closed. When no block is found, the open stretches go on taking the minimum.
    block_.minEnergy = std::min(block_.minEnergy, energy);
    level_.minEnergy = std::min(level_.minEnergy, energy);
    minEnergy_ = std::min(minEnergy_, energy);
}

bool RunLog::left(int level, const std::string& block) const {
    // Blocks are left in order, so only the last few can come back into question.
    for (size_t i = blocks_.size() > 8 ? blocks_.size() - 8 : 0; i < blocks_.size(); ++i)
        if (blocks_[i].level == level && blocks_[i].block == block) return true;
    return false;
}

void RunLog::leaveBlock(double nowMs, bool levelToo) {
    Crossed c{block_.level, block_.block, (nowMs - block_.enteredMs) / 1000.0, block_.minEnergy};
    blocks_.push_back(c);
    // The events are built only for an open trace: a closed one would throw them away.
    if (engine::Trace::isOpen())
        engine::Trace::emit("autoplay", {{"event", "block"},
                                         {"level", c.level},
                                         {"block", c.block},
                                         {"start", block_.startBlock},
                                         {"seconds", round2(c.seconds)},
                                         {"minEnergy", round2(c.minEnergy)}});
    if (!levelToo) return;
    Crossed l{level_.level, "", (nowMs - level_.enteredMs) / 1000.0, level_.minEnergy};
    levels_.push_back(l);
    if (engine::Trace::isOpen())
        engine::Trace::emit("autoplay", {{"event", "level"},
                                         {"level", l.level},
                                         {"seconds", round2(l.seconds)},
                                         {"minEnergy", round2(l.minEnergy)}});
}

void RunLog::finish(const std::string& cause, double nowMs) {
    if (finished_) return;
    finished_ = true;
    cause_ = cause;
    // update closes a stretch only when it enters another, so the last level has to be closed
    // here. The check on levels_.back() keeps a level that is already recorded from being added
    // twice.
    endMs_ = nowMs;
    // The finale begins as the hero leaves the last level: that level counts as crossed.
    if (cause == "all_levels_finished" && block_.level >= 0 && block_.level <= game::Globals::_MAX_LEVEL_ &&
        (levels_.empty() || levels_.back().level != block_.level))
        leaveBlock(nowMs, true);
    engine::Trace::emit("autoplay", {{"event", "end"},
                                     {"cause", cause},
                                     {"level", block_.level},
                                     {"block", block_.block},
                                     {"seconds", round2((endMs_ - startMs_) / 1000.0)},
                                     {"minEnergy", round2(minEnergy_)},
                                     {"levelsCrossed", levels_.size()}});
}

std::string RunLog::summary() const {
    char line[256];
    // snprintf cuts a longer text to fit the buffer and still ends it with a null.
    std::snprintf(line, sizeof(line),
                  "autoplay: %s in level %d (block %s) after %.1f s, %zu levels crossed, lowest energy %.1f",
                  cause_.empty() ? "running" : cause_.c_str(), block_.level, block_.block.c_str(),
                  (endMs_ - startMs_) / 1000.0, levels_.size(), minEnergy_);
    return line;
}

}  // namespace autoplay

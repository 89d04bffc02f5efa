/*
 * Turns per-frame snapshots into a record of crossed blocks and levels. update picks the block the
 * hero is in and, when that differs from the current stretch, closes the old one through
 * leaveBlock before opening the new. The block and level being crossed are kept as two running
 * stretches, and only closed ones reach the lists of crossings. finish closes the run once: after
 * it neither call changes anything, so the first cause given stands.
 */
#include "autoplay/RunLog.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Trace.h"
#include "game/run/PlaySnapshot.h"

namespace autoplay {

namespace {
// The cast cuts toward zero, so the half is added with the value's own sign: 1.236 becomes 124.1,
// then 124, then 1.24, and -1.236 becomes -1.24.
double round2(double v) {
    return static_cast<double>(static_cast<long long>(v * 100.0 + (v < 0 ? -0.5 : 0.5))) / 100.0;
}
}  // namespace

RunLog::RunLog() {
    levels_.reserve(32);
    blocks_.reserve(256);
}

void RunLog::update(const game::PlaySnapshot& snap, double nowMs) {
    if (finished_ || !snap.hasLevels || !snap.hero.present) return;
    lastLevel_ = snap.lastLevel;
    const float energy = snap.hasEnergy ? snap.energy : 0.f;
    const float heroX = snap.hero.pinnedX;
    // The hero is in the block whose end rock is the nearest one still ahead of it.
    const game::PlaySnapshot::Block* in = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const game::PlaySnapshot::Block& b : snap.blocks) {
        if (left(b.level, b.id)) continue;
        if (b.right > heroX && b.right < nearest) {
            nearest = b.right;
            in = &b;
        }
    }
    // The run's time counts from the first snapshot that passes the guard above, not from
    // construction.
    if (!started_) {
        started_ = true;
        startMs_ = nowMs;
    }
    // At the first block both stretches still hold level -1, so nothing is closed and both are
    // opened. Later, leaveBlock must run before block_ and level_ are overwritten, because it
    // reads their entry times and minima.
    if (in && (in->id != block_.block || in->level != block_.level)) {
        const bool newLevel = in->level != level_.level;
        if (block_.level >= 0) leaveBlock(nowMs, newLevel);
        block_ = Stretch{};
        block_.level = in->level;
        block_.block = in->id;
        block_.startBlock = in->id == "#" + std::to_string(snap.startBlock);
        block_.enteredMs = nowMs;
        block_.minEnergy = energy;
        if (newLevel) {
            level_ = block_;
            level_.block.clear();
        }
    }
    // Taken after the switch, so this frame's energy counts for the stretch just entered and not
    // for the one just closed. When no block was found ahead, the current stretch simply goes on.
    block_.minEnergy = std::min(block_.minEnergy, energy);
    level_.minEnergy = std::min(level_.minEnergy, energy);
    minEnergy_ = std::min(minEnergy_, energy);
}

// With ten blocks left, entries 2 to 9 are searched. The size test also keeps the unsigned
// subtraction from wrapping while there are fewer than eight.
bool RunLog::left(int level, std::string_view block) const {
    // Blocks are left in order, so only the last few can come back into question.
    for (size_t i = blocks_.size() > 8 ? blocks_.size() - 8 : 0; i < blocks_.size(); ++i)
        if (blocks_[i].level == level && blocks_[i].block == block) return true;
    return false;
}

// Leaves block_ and level_ untouched: update replaces them afterwards, while finish and summary
// still report from block_.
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

// The last level is closed before the end event is built, so levelsCrossed includes it. The look
// at levels_.back() keeps a level already closed from being recorded twice.
void RunLog::finish(const std::string& cause, double nowMs) {
    if (finished_) return;
    finished_ = true;
    cause_ = cause;
    endMs_ = nowMs;
    // The finale begins as the hero leaves the last level: that level counts as crossed.
    if (cause == "all_levels_finished" && block_.level >= 0 && block_.level <= lastLevel_ &&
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

// snprintf cuts the text at 255 characters and keeps it terminated, so a long cause or block id
// cannot overrun the buffer.
std::string RunLog::summary() const {
    char line[256];
    std::snprintf(line, sizeof(line),
                  "autoplay: %s in level %d (block %s) after %.1f s, %zu levels crossed, lowest energy %.1f",
                  cause_.empty() ? "running" : cause_.c_str(), block_.level, block_.block.c_str(),
                  (endMs_ - startMs_) / 1000.0, levels_.size(), minEnergy_);
    return line;
}

}  // namespace autoplay

#pragma once

#include <string>
#include <vector>

#include "game/level/Blocks.h"

namespace game {

// What the checker measured of one block.
struct BlockMeasure {
    int number = 0;
    // Right edge with the narrowest rocks (or the road's length), in units.
    float length = 0.f;
    int leaves = 0, reachableLeaves = 0;
    // Saws, bats, spiders and maces.
    int hazards = 0;
    int floatingRocks = 0;
    // Holes in the ground at least a cell wide, and steps up of a cell or more: where a jump
    // is a must.
    int gaps = 0, climbs = 0;
    // Seconds a good player spends crossing it: its length at the reference speed, plus the
    // waits its moving dangers ask for.
    float seconds = 0.f;
    // The take-off window of its tightest jump on the easiest way through (JumpModel); negative
    // when there is no way through.
    float window = -1.f;
    // What it asks of the player: one for each danger, a half for each hole and each step up,
    // three quarters for each sinking stone.
    float demand() const {
        return static_cast<float>(hazards) + 0.5f * static_cast<float>(gaps + climbs) + 0.75f * floatingRocks;
    }
};

// What the checker measured of one playable level (over its ten blocks and the start block).
struct LevelMeasure {
    int level = 0;
    int numBlocks = 0;
    // A run's length through the level: the start block and numBlocks blocks of mean length.
    float length = 0.f;
    float hazardsPer100 = 0.f, leavesPer100 = 0.f, gapsPer100 = 0.f, floatingPer100 = 0.f, demandPer100 = 0.f;
    // Leaves offered minus seconds needed, for the draw of blocks that is leanest on leaves.
    float worstLeafMargin = 0.f;
    // The tightest window among its blocks.
    float window = 0.f;
};

struct CheckReport {
    std::vector<std::string> errors;
    std::vector<BlockMeasure> blocks;  // by record number, from 1
    std::vector<LevelMeasure> levels;  // levels 1 to 16
    bool ok() const { return errors.empty(); }
    // One line per level with its measures, then every error.
    std::string text() const;
};

// The block checker: rejects a block table that breaks the form of the table or the design
// rules that can be judged without playing, and measures every block and level so the
// difficulty curve can be seen. The rules:
//  - form: 162 records with ids "#1" ... "#162", four lists of one length, type numbers 1 to
//    11, attributes 1 or 2, a road length of at least one cell, coordinates on the grid;
//  - place: x from 0, y from 0 to 400 (the play area of the smallest screen), spiders, maces
//    and flying bats kept inside it over their whole motion;
//  - ends: every block ends in a rock (its road, or a road rock at road height that does not
//    float); a block with a road places no road rock (which would cut the road short); nothing
//    lies past the end, and no danger within three cells of it;
//  - index: the block index is a permutation of 1 to 160 and the start and final blocks exist;
//  - fairness: the JumpModel finds a way through every block that leaves the player a take-off
//    window of at least kMinWindow; every leaf can be collected; a swinging mace hangs high
//    enough to be passed under with a small hop; a pulled mace that strikes the ground has
//    13 cells before it free of saws on that ground and of other such maces, so the hero can
//    wait for it; each level, drawn as leanly as it can be, offers a leaf for every second a
//    good player needs.
class BlockChecker {
public:
    static constexpr float kMinWindow = 9.f;
    // The pace of a good player, in units per second, for the leaf budget.
    static constexpr float kReferenceSpeed = 100.f;
    static constexpr float kTopOfPlay = 400.f;

    // Checks a table; problems found while reading it count as errors.
    static CheckReport check(const Blocks& table, const std::vector<std::string>& readProblems = {});
    // Reads and checks a table file.
    static CheckReport checkFile(const std::string& path);
    // The design rules and measures of one block on its own (no table or index rules).
    static BlockMeasure measure(const BlockRecord& record, int number, std::vector<std::string>* errors);
};

}  // namespace game

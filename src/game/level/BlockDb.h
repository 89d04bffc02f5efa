#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/level/Blocks.h"

namespace game {

struct Globals;

// The block index: which ten blocks each playable level draws from. Entries 10 × (n − 1) + 1
// to 10 × n (counted from 1) are the blocks of level n; every block number 1 to 160 appears
// exactly once.
class BlockDb {
public:
    static constexpr int kBlocksPerLevel = 10;
    static constexpr int kDesignedBlocks = 160;

    static const std::array<int, kDesignedBlocks>& index();
    // The playable level whose ten blocks include designed block n; 0 for any other number.
    static int levelOfBlock(int n);

    // The number of the start block (level 0, and the first block of every playable level) and
    // of the final block (level 17): 162 and 161. In the developer test mode the numbers the
    // shipped formula gives (_MAX_LEVEL_ × 10 + 2 and + 1) would lie beyond the table, so that
    // mode uses the same two records. The mode and the level count are the game's (globals).
    static int startBlock(const Globals& globals);
    static int finalBlock(const Globals& globals);

    // The block records of level n, first matching rule: level 0 the start block alone; level
    // _MAX_LEVEL_ + 1 the final block alone; in test mode block n alone; else the ten blocks of
    // group n in the index's order. Numbers without a record in the table are left out, so a
    // level outside the table, or an empty table, gives an empty list.
    static std::vector<const BlockRecord*> getByLevel(int n, const Globals& globals);
    // Into out (cleared first), so a caller that keeps its vector allocates nothing.
    static void getByLevel(int n, const Globals& globals, std::vector<const BlockRecord*>& out);
    static void getByLevel(int n, const Globals& globals, const Blocks& table,
                           std::vector<const BlockRecord*>& out);
    // The block numbers behind getByLevel (the same rules), without the table.
    static std::vector<int> blockNumbersOfLevel(int n, const Globals& globals);

    // The object type names, by type number from 1.
    static const std::vector<std::string>& getObjectTypes() { return Blocks::types(); }
};

}  // namespace game

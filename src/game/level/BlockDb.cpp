/*
 * Turns a level number into block numbers by a fixed table, and those numbers into records by
 * looking them up in a Blocks table. Both kinds of list come from eachBlockOfLevel, so they follow
 * one set of rules; the record lists only drop numbers without a record. Nothing is remembered
 * between calls: the mode and level count come from the Globals passed in.
 */
#include "game/level/BlockDb.h"

#include "game/core/Globals.h"

namespace game {

namespace {
constexpr int kStartBlock = 162;
constexpr int kFinalBlock = 161;

constexpr std::array<int, BlockDb::kDesignedBlocks> kIndex{
    151, 152, 153, 154, 155, 156, 157, 158, 159, 160,  // level 1
    37,  140, 1,   2,   14,  15,  18,  41,  6,   13,   // level 2
    25,  27,  28,  84,  124, 45,  142, 81,  82,  83,   // level 3
    24,  47,  53,  123, 127, 76,  133, 141, 7,   150,  // level 4
    101, 77,  29,  121, 122, 102, 131, 132, 149, 107,  // level 5
    100, 91,  95,  130, 128, 105, 144, 135, 111, 148,  // level 6
    35,  79,  3,   129, 125, 120, 134, 137, 103, 52,   // level 7
    9,   16,  30,  43,  46,  113, 139, 145, 138, 8,    // level 8
    56,  57,  50,  11,  17,  112, 136, 146, 110, 60,   // level 9
    58,  59,  62,  80,  94,  115, 143, 12,  118, 5,    // level 10
    19,  20,  22,  32,  38,  117, 61,  54,  51,  147,  // level 11
    64,  67,  69,  70,  71,  116, 31,  33,  42,  44,   // level 12
    72,  74,  75,  78,  90,  104, 4,   10,  23,  108,  // level 13
    40,  48,  68,  73,  85,  109, 36,  39,  86,  34,   // level 14
    92,  96,  97,  55,  63,  106, 99,  88,  89,  93,   // level 15
    87,  65,  66,  126, 21,  114, 49,  98,  26,  119,  // level 16
};
}  // namespace

const std::array<int, BlockDb::kDesignedBlocks>& BlockDb::index() { return kIndex; }

// A linear search whose position gives the level: block 140 stands at position 11, and 11 / 10 + 1
// is level 2.
int BlockDb::levelOfBlock(int n) {
    for (size_t i = 0; i < kIndex.size(); ++i)
        if (kIndex[i] == n) return static_cast<int>(i) / kBlocksPerLevel + 1;
    return 0;
}

// With 16 levels the formula gives 16 * 10 + 2 = 162, the same record as the constant.
int BlockDb::startBlock(const Globals& g) { return g.testMode ? kStartBlock : g._MAX_LEVEL_ * 10 + 2; }

int BlockDb::finalBlock(const Globals& g) { return g.testMode ? kFinalBlock : g._MAX_LEVEL_ * 10 + 1; }

namespace {
// Calls fn with each block number of level n, by the rules blockNumbersOfLevel tells.
template <class Fn>
void eachBlockOfLevel(int n, const Globals& g, Fn fn) {
    // The two end levels are tested before the test mode, so they keep their special blocks there
    // too.
    if (n == 0) return fn(BlockDb::startBlock(g));
    if (n == g._MAX_LEVEL_ + 1) return fn(BlockDb::finalBlock(g));
    // Passed on unchecked: blockNumbersOfLevel returns even a number that getByLevel would drop.
    if (g.testMode) return fn(n);
    int groups = BlockDb::kDesignedBlocks / BlockDb::kBlocksPerLevel;
    // Keeps the table access in range when _MAX_LEVEL_ exceeds the 16 groups; level 16 reads
    // positions 150 to 159.
    if (n < 1 || n > groups) return;
    for (int i = 0; i < BlockDb::kBlocksPerLevel; ++i) fn(kIndex[static_cast<size_t>((n - 1) * BlockDb::kBlocksPerLevel + i)]);
}
}  // namespace

std::vector<int> BlockDb::blockNumbersOfLevel(int n, const Globals& g) {
    std::vector<int> out;
    eachBlockOfLevel(n, g, [&out](int b) { out.push_back(b); });
    return out;
}

std::vector<const BlockRecord*> BlockDb::getByLevel(int n, const Globals& g) {
    std::vector<const BlockRecord*> out;
    getByLevel(n, g, out);
    return out;
}

void BlockDb::getByLevel(int n, const Globals& g, std::vector<const BlockRecord*>& out) {
    getByLevel(n, g, Blocks::shared(), out);
}

void BlockDb::getByLevel(int n, const Globals& g, const Blocks& table, std::vector<const BlockRecord*>& out) {
    out.clear();
    eachBlockOfLevel(n, g, [&](int number) {
        if (const BlockRecord* b = table.get(number)) out.push_back(b);
    });
}

}  // namespace game

/*
 * Checks the level and block lookup tables against known answers, once under the shipped rules and
 * once with test mode on. Most lookups take a Globals, and that argument alone decides which rules
 * answer, so the two modes are compared without changing shared state. The level tests look at how
 * many blocks a level has, and the block tests at which records fill it and in what order. The
 * last tests read the shipped records themselves, then feed small JSON texts to the parser to see
 * what it keeps and what it reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

#include "engine/Files.h"
#include "game/level/BlockDb.h"
#include "game/level/Blocks.h"
#include "game/level/LevelDb.h"
#include "game/core/Globals.h"

using namespace game;

namespace {

// The shipped game's rules, and the developer test mode as start-up sets it.
const Globals shipped;
// Returns a fresh object by value, so switching test mode on here cannot reach the constant
// `shipped` that the other checks pass.
Globals testModeOn() {
    Globals g;
    g.setTestMode(true);
    return g;
}

// Keeps the order of the list, so comparing the result checks order as well as membership, and a
// failure prints ids instead of pointers. Each pointer is dereferenced, so the list must hold no
// nulls.
std::vector<std::string> ids(const std::vector<const BlockRecord*>& list) {
    std::vector<std::string> out;
    for (const BlockRecord* b : list) out.push_back(b->id);
    return out;
}

}  // namespace

TEST(LevelDb, AnswersTheLevelTable) {
    struct Case {
        int n;
        std::optional<std::pair<std::string, int>> want;
    };
    // The cases sit on both sides of each change in block count: 5 and 6, 10 and 11, 16 and 17.
    // Levels 0 and 17 exist with a single block each, while 18 and -1 have no record.
    const Case cases[] = {
        {0, {{"#0", 1}}},   {1, {{"#1", 5}}},   {5, {{"#5", 5}}},   {6, {{"#6", 6}}},   {10, {{"#10", 6}}},
        {11, {{"#11", 7}}}, {16, {{"#16", 7}}}, {17, {{"#17", 1}}}, {18, std::nullopt}, {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<LevelRecord> r = LevelDb::get(c.n, shipped);
        // Once this passes, a present `r` means `want` is present too, which the dereferences of
        // `want` below rely on.
        ASSERT_EQ(r.has_value(), c.want.has_value()) << "level " << c.n;
        if (!r) continue;
        EXPECT_EQ(r->id, c.want->first) << "level " << c.n;
        EXPECT_EQ(r->numBlocks, c.want->second) << "level " << c.n;
    }
    // Level 17 has a record, yet the highest level is 16, so having a record does not make a level
    // count towards the maximum.
    EXPECT_EQ(LevelDb::maxLevel(shipped), 16);
}

TEST(LevelDb, InTestModeEveryLevelIsOneBlock) {
    const Globals mode = testModeOn();
    // 161 and 200 lie above the maximum of 160 and still get a record: in test mode `get` is not
    // bounded by `maxLevel`.
    for (int n : {0, 3, 160, 161, 200}) {
        std::optional<LevelRecord> r = LevelDb::get(n, mode);
        ASSERT_TRUE(r.has_value()) << n;
        EXPECT_EQ(r->id, "#" + std::to_string(n));
        EXPECT_EQ(r->numBlocks, 1);
    }
    EXPECT_EQ(LevelDb::maxLevel(mode), 160);
}

TEST(BlockDb, TheIndexIsAPermutationInGroupsOfTen) {
    const auto& idx = BlockDb::index();
    std::vector<int> sorted(idx.begin(), idx.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(160);
    std::iota(expected.begin(), expected.end(), 1);
    // Equality with 1 to 160 rules out gaps, duplicates and strays in one comparison, and fixes
    // the length too.
    EXPECT_EQ(sorted, expected);
    // Each group is the level's ten, and no block is in two levels.
    std::set<int> seen;
    // 16 levels of ten blocks use up the 160 index entries exactly. `levelOfBlock` must undo
    // `blockNumbersOfLevel` for each of them.
    for (int level = 1; level <= 16; ++level) {
        std::vector<int> group = BlockDb::blockNumbersOfLevel(level, shipped);
        ASSERT_EQ(group.size(), 10u);
        for (int b : group) {
            EXPECT_TRUE(seen.insert(b).second) << "block " << b << " twice";
            EXPECT_EQ(BlockDb::levelOfBlock(b), level) << "block " << b;
        }
    }
    // The stretches and numbers outside the table belong to no playable level.
    for (int b : {0, 161, 162, 163}) EXPECT_EQ(BlockDb::levelOfBlock(b), 0) << "block " << b;
    EXPECT_EQ(seen.size(), 160u);
    // The checks above ignore order inside a group; these two lists pin it, since the numbers are
    // not sorted.
    EXPECT_EQ(BlockDb::blockNumbersOfLevel(2, shipped),
              (std::vector<int>{37, 140, 1, 2, 14, 15, 18, 41, 6, 13}));
    EXPECT_EQ(BlockDb::blockNumbersOfLevel(16, shipped),
              (std::vector<int>{87, 65, 66, 126, 21, 114, 49, 98, 26, 119}));
}

TEST(BlockDb, GetByLevelOfTheShippedTable) {
    // The two single-block levels take the last records crosswise: level 0 gets 162 and level 17
    // gets 161.
    EXPECT_EQ(ids(BlockDb::getByLevel(0, shipped)), (std::vector<std::string>{"#162"}));
    EXPECT_EQ(ids(BlockDb::getByLevel(17, shipped)), (std::vector<std::string>{"#161"}));
    std::vector<std::string> level1;
    for (int b = 151; b <= 160; ++b) level1.push_back("#" + std::to_string(b));
    EXPECT_EQ(ids(BlockDb::getByLevel(1, shipped)), level1);
    EXPECT_TRUE(BlockDb::getByLevel(18, shipped).empty());
    EXPECT_TRUE(BlockDb::getByLevel(-3, shipped).empty());
}

// Level 1 gives the one record #1 here, against the ten from #151 to #160 under the shipped rules.
// Record #161 moves from level 17 to level 161, while #162 stays at level 0.
TEST(BlockDb, InTestModeLevelNIsBlockNAndTheStretchesAreTheLastTwoRecords) {
    const Globals mode = testModeOn();
    EXPECT_EQ(ids(BlockDb::getByLevel(0, mode)), (std::vector<std::string>{"#162"}));
    EXPECT_EQ(ids(BlockDb::getByLevel(161, mode)), (std::vector<std::string>{"#161"}));
    EXPECT_EQ(ids(BlockDb::getByLevel(1, mode)), (std::vector<std::string>{"#1"}));
    EXPECT_EQ(ids(BlockDb::getByLevel(87, mode)), (std::vector<std::string>{"#87"}));
    EXPECT_TRUE(BlockDb::getByLevel(170, mode).empty());
}

TEST(BlockDb, ObjectTypesAreThePoolNamesInNumberOrder) {
    const std::vector<std::string> want{"rock_small", "rock_3cell", "rock_4cell", "rock_5cell",
                                        "rock_big",   "saw_round",  "saw_long",   "leaf_small",
                                        "bat",        "spider",     "mace"};
    EXPECT_EQ(BlockDb::getObjectTypes(), want);
    // Type numbers start at 1, so number 1 is element 0 of the list and 11 is its last. The
    // numbers just outside, 0 and 12, give empty text.
    EXPECT_EQ(Blocks::typeName(1), "rock_small");
    EXPECT_EQ(Blocks::typeName(11), "mace");
    EXPECT_EQ(Blocks::typeName(0), "");
    EXPECT_EQ(Blocks::typeName(12), "");
}

TEST(Blocks, TheShippedTableHoldsTheTwoGivenRecordsExactly) {
    const Blocks& table = Blocks::shared();
    // Must stop the test on failure, because the records below are dereferenced without a null
    // check.
    ASSERT_EQ(table.size(), 162);
    const BlockRecord& one = *table.get(1);
    EXPECT_EQ(one.id, "#1");
    EXPECT_EQ(one.s, std::optional<int>(30));
    EXPECT_EQ(one.t, (std::vector<int>{7, 6, 8, 8, 8, 8, 8, 8, 8, 5}));
    // The coordinates are all multiples of a quarter, which a float holds exactly, so plain
    // equality works without a tolerance.
    EXPECT_EQ(one.x,
              (std::vector<float>{93.75f, 450, 150, 187.5f, 225, 168.75f, 206.25f, 262.5f, 300, 281.25f}));
    EXPECT_EQ(one.y,
              (std::vector<float>{93.75f, 93.75f, 150, 150, 150, 112.5f, 112.5f, 243.75f, 243.75f, 168.75f}));
    EXPECT_EQ(one.a, std::vector<int>(10, 1));
    const BlockRecord& two = *table.get(2);
    EXPECT_EQ(two.id, "#2");
    EXPECT_EQ(two.s, std::optional<int>(38));
    EXPECT_EQ(two.t, (std::vector<int>{7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 5}));
    EXPECT_EQ(two.x, (std::vector<float>{75, 225, 600, 37.5f, 112.5f, 150, 187.5f, 262.5f, 300, 131.25f,
                                         168.75f, 412.5f, 487.5f, 525, 487.5f, 525, 356.25f}));
    EXPECT_EQ(two.y, (std::vector<float>{93.75f, 93.75f, 93.75f, 112.5f, 112.5f, 112.5f, 112.5f, 112.5f,
                                         112.5f, 187.5f, 187.5f, 112.5f, 112.5f, 112.5f, 150, 150, 168.75f}));
    EXPECT_EQ(two.a, std::vector<int>(17, 1));
    // The first of the authored records is the long one of its level.
    EXPECT_GE(table.get(3)->size(), 42u);
    // Records are numbered from 1, so the loop includes `size()` itself, and each id has to match
    // its position.
    for (int i = 1; i <= table.size(); ++i) EXPECT_EQ(table.get(i)->id, "#" + std::to_string(i));
}

TEST(Blocks, ReadingKeepsWhatItCanAndSaysWhatIsWrong) {
    struct Case {
        const char* json;
        // False only when the whole text is not a list. A bad entry inside a list still leaves
        // this true and still counts as a record, so later records keep their numbers.
        bool readable;
        size_t records;
        const char* problem;  // a part of the first problem, or "" for none
    };
    // The second case leaves out `s` and reports nothing, whereas an `s` holding text is a
    // problem.
    const Case cases[] = {
        {R"([{"id": "#1", "s": 4, "t": [8], "x": [18.75], "y": [112.5], "a": [1]}])", true, 1, ""},
        {R"([{"id": "#1", "t": [8], "x": [18.75], "y": [112.5], "a": [1]}])", true, 1, ""},
        {R"({"id": "#1"})", false, 0, "not a JSON list"},
        {R"([1, 2)", false, 0, "not a JSON list"},
        {R"([{"id": "#1", "t": [8.5], "x": [0], "y": [0], "a": [1]}])", true, 1, "not a whole number"},
        {R"([{"id": "#1", "t": [8], "y": [0], "a": [1]}])", true, 1, "`x` is not a list"},
        {R"([{"t": [], "x": [], "y": [], "a": []}])", true, 1, "no text `id`"},
        {R"([{"id": "#1", "s": "long", "t": [], "x": [], "y": [], "a": []}])", true, 1, "`s` is"},
        {R"([7])", true, 1, "not a record"},
    };
    for (const Case& c : cases) {
        Blocks b;
        std::vector<std::string> problems;
        EXPECT_EQ(b.parse(c.json, &problems), c.readable) << c.json;
        EXPECT_EQ(static_cast<size_t>(b.size()), c.records) << c.json;
        if (*c.problem) {
            // Guards the `front()` below, which is undefined on an empty vector.
            ASSERT_FALSE(problems.empty()) << c.json;
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        } else {
            EXPECT_TRUE(problems.empty()) << c.json << ": " << (problems.empty() ? "" : problems.front());
        }
    }
    // A record whose lists disagree places only as many objects as its shortest list holds.
    Blocks b;
    // `x` has two values and the other lists three, so the size is 2. With one record, 0 and 2 are
    // the nearest numbers outside the table, and both give null.
    b.parse(R"([{"id": "#1", "t": [8, 8, 8], "x": [0, 18.75], "y": [112.5, 112.5, 112.5], "a": [1, 1, 1]}])");
    EXPECT_EQ(b.get(1)->size(), 2u);
    EXPECT_EQ(b.get(0), nullptr);
    EXPECT_EQ(b.get(2), nullptr);
}

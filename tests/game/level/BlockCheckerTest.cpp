/*
 * Checks the judging of level blocks: the jump arithmetic of JumpModel, the rules and measures
 * BlockChecker applies to one record, and its verdict on a whole table or file. The tests build
 * small records by hand, in grid cells, and look for part of the expected message among the
 * errors. The whole-table cases each break one thing in a table that otherwise passes. The last
 * tests read the shipped file and a path that does not exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "engine/Files.h"
#include "game/core/Globals.h"
#include "game/level/BlockChecker.h"
#include "game/level/BlockDb.h"
#include "game/level/JumpModel.h"

using namespace game;

namespace {

// One cell of the block grid in units.
constexpr float C = 18.75f;

// Takes the place in cells and stores units, so 6 becomes 112.5. It appends to all four lists at
// once, which keeps them equally long, as the checker demands.
void add(BlockRecord& r, int t, float xCells, float yCells, int a = 1) {
    r.t.push_back(t);
    r.x.push_back(xCells * C);
    r.y.push_back(yCells * C);
    r.a.push_back(a);
}

// A plain road of 20 cells with two leaves at the hero's height.
BlockRecord road() {
    BlockRecord r;
    r.id = "#1";
    r.s = 20;
    add(r, 8, 6, 6);
    add(r, 8, 12, 6);
    return r;
}

// Three five-cell rocks at road height; the second starts gap cells after the first.
BlockRecord stones(int gap) {
    BlockRecord r;
    r.id = "#1";
    // x is the centre of a rock, so this one spans cells 0.5 to 5.5 and the next starts at 5.5 +
    // gap. The third abuts the second and, with no s set, is the end rock.
    add(r, 4, 3, 5);
    add(r, 4, 3 + 5 + gap, 5);
    add(r, 4, 3 + 10 + gap, 5);
    return r;
}

std::vector<std::string> errorsOf(const BlockRecord& r) {
    std::vector<std::string> errors;
    BlockChecker::measure(r, 1, &errors);
    return errors;
}

// Matches part of a message, so a case can find its error among several and need not repeat the
// full wording.
bool mentions(const std::vector<std::string>& errors, const std::string& part) {
    for (const std::string& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const std::string& e : errors) out += e + "\n";
    return out;
}

// A complete table of plain roads, quick to check: a frame for the rules of the whole table.
Blocks plainTable() {
    // Record i sits at index i - 1 and carries the id "#i". The table passes as it is, so an error
    // in a test comes from the one change made to it.
    Blocks t;
    for (int i = 1; i <= 162; ++i) {
        BlockRecord r;
        r.id = "#" + std::to_string(i);
        r.s = 8;
        add(r, 8, 3, 6);
        add(r, 8, 5, 6);
        t.blocks().push_back(r);
    }
    return t;
}

}  // namespace

TEST(JumpModel, TheHerosJumpsCarryAsTheirVelocitiesSay) {
    // Apex v²/2g and range 2·vx·vy/g with g = 9.8 × 30 × 5.
    EXPECT_NEAR(JumpModel::apex(0.125f), 47.8f, 0.1f);
    // The figures fit a rise speed of 3000 times the argument and a forward speed of 700 times it:
    // 0.2 gives 600 up and 140 forward, so 600² / 2940 = 122.4 and 2 × 140 × 600 / 1470 = 114.3.
    EXPECT_NEAR(JumpModel::apex(0.2f), 122.4f, 0.1f);
    EXPECT_NEAR(JumpModel::range(0.125f), 44.6f, 0.1f);
    EXPECT_NEAR(JumpModel::range(0.2f), 114.3f, 0.1f);
}

TEST(JumpModel, GapsAndStepsAreCrossableUpToWhatAFullJumpCarries) {
    struct Case {
        std::function<BlockRecord()> make;
        bool crossable;
        const char* what;
    };
    // Returns a maker for a block whose two middle rocks lie up cells higher, with a gap of one
    // cell before and after them. Four cells are 75 units and seven are 131.25, against a full
    // jump's apex of 122.4.
    auto step = [](int up) {
        return [up] {
            BlockRecord r;
            add(r, 4, 3, 5);
            add(r, 4, 9, 5 + up);
            add(r, 4, 14, 5 + up);
            add(r, 4, 20, 5);
            return r;
        };
    };
    const Case cases[] = {
        {[] { return stones(1); }, true, "a one-cell gap"},
        {[] { return stones(5); }, true, "a five-cell gap (94 units)"},
        {[] { return stones(7); }, false, "a seven-cell gap (131 units), past a full jump"},
        {step(4), true, "a step up of four cells"},
        {step(7), false, "a step up of seven cells, over the apex of a full jump"},
    };
    for (const Case& c : cases) {
        JumpModel::Result r = JumpModel::analyse(c.make());
        EXPECT_EQ(r.crossable, c.crossable) << c.what;
    }
    // The wider the gap, the narrower the moment to leave.
    EXPECT_GT(JumpModel::analyse(stones(1)).window, JumpModel::analyse(stones(5)).window);
}

TEST(BlockChecker, APlainBlockPassesAndIsMeasured) {
    std::vector<std::string> errors;
    BlockMeasure m = BlockChecker::measure(road(), 1, &errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    EXPECT_FLOAT_EQ(m.length, 375.f);
    EXPECT_EQ(m.leaves, 2);
    EXPECT_EQ(m.reachableLeaves, 2);
    EXPECT_EQ(m.hazards, 0);
    EXPECT_FLOAT_EQ(m.seconds, 375.f / BlockChecker::kReferenceSpeed);
    EXPECT_GE(m.window, 45.f);
}

TEST(BlockChecker, RejectsBlocksThatBreakTheRules) {
    struct Case {
        const char* what;
        std::function<BlockRecord()> make;
        const char* error;
    };
    // Only the named message is looked for, so a change that also breaks a second rule does not
    // fail its case. The six-cell gap below is 112.5 units against a full range of 114.3, which is
    // why it can be crossed but leaves almost no window.
    const Case cases[] = {
        {"lists of different lengths",
         [] {
             auto r = road();
             r.a.pop_back();
             return r;
         },
         "lists t, x, y, a"},
        {"an unknown type",
         [] {
             auto r = road();
             add(r, 12, 8, 6);
             return r;
         },
         "has type 12"},
        {"an unknown attribute",
         [] {
             auto r = road();
             add(r, 8, 8, 6, 3);
             return r;
         },
         "has attribute 3"},
        {"a point off the grid",
         [] {
             auto r = road();
             r.x[0] = 20.f;
             return r;
         },
         "off the 18.75 grid"},
        {"an object above the play area",
         [] {
             // 22 cells are 412.5 units, past the limit of 400, while the 21 cells used for the
             // leaf out of reach are 393.75 and still inside.
             auto r = road();
             add(r, 8, 8, 22);
             return r;
         },
         "outside 0 to 400"},
        {"a spider that climbs down off the screen",
         [] {
             auto r = road();
             add(r, 10, 8, 2);
             return r;
         },
         "climbs down below the screen"},
        {"a bat that flies out of the play area",
         [] {
             // The bat's own height, 318.75, is inside the play area; with attribute 2 it is the
             // flight that leaves it.
             auto r = road();
             add(r, 9, 8, 17, 2);
             return r;
         },
         "flies out of the play area"},
        {"no road and no road rock",
         [] {
             // Type 5, the big rock, is no road rock, so nothing here can mark the block's end.
             BlockRecord r;
             add(r, 8, 3, 6);
             add(r, 5, 5, 9);
             return r;
         },
         "neither a road nor a road rock"},
        {"a road with a road rock",
         [] {
             // A four-cell rock centred on cell 2 ends at cell 4, and a block ends at its road
             // rock, so the 20-cell road would count for 75 units instead of 375.
             auto r = road();
             add(r, 3, 2, 5);
             return r;
         },
         "cut the road short"},
        {"an end rock above the road",
         [] {
             auto r = stones(1);
             r.y[2] = 6 * C;
             return r;
         },
         "not at road height"},
        {"an end rock that floats",
         [] {
             auto r = stones(1);
             r.a[2] = 2;
             return r;
         },
         "its end rock floats"},
        {"a leaf past the end",
         [] {
             auto r = road();
             add(r, 8, 21, 6);
             return r;
         },
         "past the block's end"},
        {"a saw right before the end",
         [] {
             auto r = road();
             add(r, 6, 18, 5);
             return r;
         },
         "within three cells of the block's end"},
        {"a gap no jump carries", [] { return stones(7); }, "no way through"},
        {"a saw under a bat that leaves no room to jump it",
         [] {
             auto r = road();
             add(r, 6, 10, 5);
             add(r, 9, 10, 11);
             return r;
         },
         "no way through"},
        {"a jump that can only just be made", [] { return stones(6); }, "tightest jump leaves a window of 0"},
        {"a leaf out of reach",
         [] {
             // The leaf hangs 16 cells, 300 units, above the road, and a full jump rises 122.4.
             auto r = road();
             add(r, 8, 10, 21);
             return r;
         },
         "cannot be collected"},
        {"a swinging mace too low to pass under",
         [] {
             auto r = road();
             add(r, 11, 10, 9);
             return r;
         },
         "hangs too low"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors = errorsOf(c.make());
        EXPECT_TRUE(mentions(errors, c.error)) << c.what << ", got:\n" << joined(errors);
    }
}

TEST(BlockChecker, APulledMaceThatStrikesTheGroundNeedsRoomBeforeItToWait) {
    struct Case {
        const char* what;
        int before;  // 6: a saw on the road; 11: another pulled mace that strikes it
        float gapCells, maceCells;
        bool flagged;
    } cases[] = {
        {"ten cells after a saw", 6, 10, 8, true},
        {"thirteen cells after a saw", 6, 13, 8, true},
        {"fourteen cells after a saw", 6, 14, 8, false},
        {"ten cells after a saw, hung a cell higher", 6, 10, 9, false},
        {"ten cells after another such mace", 11, 10, 8, true},
    };
    for (const Case& c : cases) {
        BlockRecord r;
        r.id = "#1";
        r.s = 40;
        // A saw stands at road height; a first mace hangs 8 cells up with attribute 2, the pulled
        // kind. The gap counts from cell 6, and for a saw the limit lies between 13 cells (243.75
        // units) and 14 (262.5).
        add(r, c.before, 6, c.before == 6 ? 5 : 8, c.before == 11 ? 2 : 1);
        add(r, 11, 6 + c.gapCells, c.maceCells, 2);
        EXPECT_EQ(mentions(errorsOf(r), "leaving no room to wait"), c.flagged) << c.what << "\n" << joined(errorsOf(r));
    }
}

TEST(BlockChecker, JudgesTheWholeTable) {
    struct Case {
        const char* what;
        std::function<void(Blocks&)> breakIt;
        const char* error;
    };
    const Case cases[] = {
        {"nothing broken", [](Blocks&) {}, ""},
        {"a record missing", [](Blocks& t) { t.blocks().pop_back(); }, "has 161 records, not 162"},
        {"a record under the wrong id", [](Blocks& t) { t.blocks()[4].id = "#50"; },
         "record 5 has id \"#50\""},
        {"a level without leaves",
         [](Blocks& t) {
             // Block numbers start at 1 and the list at 0. The four lists are emptied together and
             // s is kept, so the records remain valid roads that merely hold no leaves.
             for (int b : BlockDb::blockNumbersOfLevel(7, Globals{})) {
                 BlockRecord& r = t.blocks()[static_cast<size_t>(b - 1)];
                 r.t.clear(), r.x.clear(), r.y.clear(), r.a.clear();
             }
         },
         "level 7: its leanest draw offers"},
        {"a saw on the start block",
         [](Blocks& t) {
             BlockRecord& r = t.blocks()[161];
             add(r, 6, 4, 5);
         },
         "the start block holds a danger"},
    };
    for (const Case& c : cases) {
        Blocks t = plainTable();
        c.breakIt(t);
        CheckReport rep = BlockChecker::check(t);
        if (*c.error)
            EXPECT_TRUE(mentions(rep.errors, c.error)) << c.what << ", got:\n" << joined(rep.errors);
        else
            EXPECT_TRUE(rep.ok()) << joined(rep.errors);
    }
    // Problems met while reading the file are the checker's errors too.
    CheckReport rep = BlockChecker::check(plainTable(), {"record 3: `t` is not a list"});
    EXPECT_TRUE(mentions(rep.errors, "`t` is not a list"));
}

TEST(BlockChecker, TheShippedTablePassesAndItsLevelsRise) {
    CheckReport rep = BlockChecker::checkFile(engine::Files::resourcePath("asset/levels/blocks.json"));
    // Printed even when everything passes, so the measures can be read in the test's output.
    std::cout << rep.text();
    EXPECT_TRUE(rep.ok()) << joined(rep.errors);
    // These sizes are asserted first because the loops below index both lists.
    ASSERT_EQ(rep.levels.size(), 16u);
    ASSERT_EQ(rep.blocks.size(), 162u);
    for (const LevelMeasure& l : rep.levels) {
        EXPECT_GE(l.worstLeafMargin, 0.f) << "level " << l.level;
        EXPECT_GE(l.window, BlockChecker::kMinWindow) << "level " << l.level;
    }
    // What the levels ask of the player grows from the first to the last.
    for (size_t i = 1; i < rep.levels.size(); ++i)
        EXPECT_GT(rep.levels[i].demandPer100, rep.levels[i - 1].demandPer100)
            << "level " << rep.levels[i].level;
    // The first level is a flat road with a saw or two.
    for (int b : BlockDb::blockNumbersOfLevel(1, Globals{}))
        EXPECT_EQ(rep.blocks[static_cast<size_t>(b - 1)].gaps, 0);
}

TEST(BlockChecker, AFileThatCannotBeReadIsAnError) {
    // An unreadable file must come back as an error in the report, not as an empty table.
    CheckReport rep = BlockChecker::checkFile("/nonexistent/blocks.json");
    EXPECT_FALSE(rep.ok());
    EXPECT_TRUE(mentions(rep.errors, "cannot read"));
}

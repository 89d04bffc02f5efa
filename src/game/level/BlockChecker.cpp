#include "game/level/BlockChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "game/core/Globals.h"
#include "game/level/BlockDb.h"
#include "game/level/JumpModel.h"
#include "game/level/LevelDb.h"

namespace game {

namespace {

// The error text in check spells this number out as well, so the two must change together.
constexpr int kTableSize = 162;
constexpr int kLevels = 16;
// How far a swinging mace's ball sweeps at almost the height it hangs at.
constexpr float kSwingReach = 150.f;
// The lowest hop (press 0.125) plus the hero's size and a little room; and the jump that clears
// a saw (press 0.175, apex 94).
constexpr float kHopClearance = 48.f + 32.f + 6.f;
// Comes to 130 units, against 86 for the hop above.
constexpr float kSawJumpClearance = 94.f + 32.f + 4.f;
// Seconds a good player waits for a danger that moves.
constexpr float kWaitPulledMace = 2.f, kWaitSwingingMace = 1.f, kWaitSpider = 1.5f, kWaitFlyingBat = 0.5f;
// Extents of what hangs or flies, below and above its anchor.
constexpr float kSpiderReach = 3.f * 16.f;  // climbs down to three of its heights below
constexpr float kMaceBallBelow = 38.f;      // the ball's bottom
constexpr float kBatFlight = 100.f;
constexpr float kFloatBand = 5.f;
constexpr float kEndZone = 3.f;  // cells kept clear of dangers before the end
// Cells of clear ground a hero needs in front of a mace that comes down onto it.
constexpr float kWaitRoom = 13.f;

// Compares in cells and not in units, with a small tolerance for rounding: 37.5 is 2 cells and
// passes, 40 is 2.13 cells and fails.
bool onGrid(float v) {
    double c = static_cast<double>(v) / static_cast<double>(Globals::_CELL_SIZE_);
    return std::fabs(c - std::round(c)) < 1e-4;
}

// Types 1 to 5 are rocks, 6 and 7 saws, 8 the leaf, 9 the bat, 10 the spider and 11 the mace.
bool isHazard(int t) { return t == 6 || t == 7 || t == 9 || t == 10 || t == 11; }

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off.
std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string label(const BlockRecord& r, int number) {
    return r.id.empty() ? "record " + std::to_string(number) : r.id;
}

// Where a check says what is wrong with the block.
using Fail = std::function<void(const std::string&)>;

// The end rock: the road, or the road rock whose right edge lies furthest right. Answers where
// the block ends.
float endOf(const BlockRecord& r, const Fail& fail) {
    // A road of 40 cells of 18.75 ends at 750. Placed rocks are looked at only when there is no
    // road.
    float end = r.s ? static_cast<float>(*r.s) * Globals::_CELL_SIZE_ : 0.f;
    if (!r.s) {
        int endIdx = -1;
        float best = -1e9f;
        for (size_t i = 0; i < r.size(); ++i) {
            if (!Blocks::isRoadRock(r.t[i])) continue;
            // Uses the least width the rock can have, so the block is sure to reach at least this
            // far: at x = 300 with a least width of 80 it ends at 340.
            float minEdge = r.x[i] + JumpModel::rockSize(r.t[i]).minWidth / 2;
            if (minEdge > best) {
                best = minEdge;
                endIdx = static_cast<int>(i);
            }
        }
        // The others count with their greatest width. Block::build takes the furthest edge it
        // really finds, so the end rock must win even when it is at its narrowest and its rival at
        // its widest.
        float runnerUp = -1e9f;
        for (size_t i = 0; i < r.size(); ++i)
            if (Blocks::isRoadRock(r.t[i]) && static_cast<int>(i) != endIdx)
                runnerUp = std::max(runnerUp, r.x[i] + JumpModel::rockSize(r.t[i]).maxWidth / 2);
        end = best;
        // The caller must have made sure that the record has a road or a road rock; with neither,
        // the index would still be -1 here.
        const size_t e = static_cast<size_t>(endIdx);
        if (end <= 0.f) fail("its road rocks all end left of the block");
        if (r.y[e] != JumpModel::kRoadTop)
            fail("its end rock is not at road height (" + fmt("%g", r.y[e]) + ")");
        if (r.a[e] == 2) fail("its end rock floats, and would take the block's end with it when it falls");
        if (runnerUp > best) fail("its end rock is not clearly the furthest right of its road rocks");
    }
    return end;
}

// Holes and steps along the ground, rocks taken left to right.
void countGroundChanges(const BlockRecord& r, float end, BlockMeasure& m) {
    struct Span {
        float l, r, top;
    };
    std::vector<Span> spans;
    if (r.s) spans.push_back({0.f, end, JumpModel::kRoadTop});
    for (size_t i = 0; i < r.size(); ++i) {
        // All rocks count as ground here, not just the road rocks that may mark the end.
        if (r.t[i] < 1 || r.t[i] > 5) continue;
        float w = JumpModel::rockSize(r.t[i]).minWidth;
        spans.push_back({r.x[i] - w / 2, r.x[i] + w / 2, r.y[i]});
    }
    // The sweep below needs the spans in order of their left edges.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.l < b.l; });
    float covered = 0.f, lastTop = JumpModel::kRoadTop;
    for (const Span& sp : spans) {
        // Measured from the furthest right edge so far, so overlapping rocks leave no false hole.
        // With ground up to 100, a rock starting at 118.75 makes a gap and one at 110 does not. A
        // hole at the very start counts too, as covered begins at 0.
        if (sp.l - covered >= Globals::_CELL_SIZE_) ++m.gaps;
        // Only steps up count, from one cell on; the small allowance keeps a step of exactly one
        // cell from being lost to rounding.
        if (sp.top - lastTop >= Globals::_CELL_SIZE_ - 1e-3f) ++m.climbs;
        // A rock lying wholly within covered ground can count as a climb but does not become the
        // new level to climb from.
        if (sp.r > covered) {
            covered = sp.r;
            lastTop = sp.top;
        }
    }
}

// A swinging mace sweeps at about the height it hangs at: there must be room to hop under
// it, and to jump the saws in its sweep.
void checkSwingingMaces(const BlockRecord& r, const Fail& fail) {
    for (size_t i = 0; i < r.size(); ++i) {
        // Attribute 2 is the pulled mace, which checkPulledMaces handles.
        if (r.t[i] != 11 || r.a[i] == 2) continue;
        float highest = JumpModel::kRoadTop;
        bool saw = false;
        for (size_t j = 0; j < r.size(); ++j) {
            // Goes by the anchors alone, 150 units to either side, and not by the objects' edges.
            if (std::fabs(r.x[j] - r.x[i]) > kSwingReach) continue;
            if (r.t[j] >= 1 && r.t[j] <= 5) highest = std::max(highest, r.y[j]);
            if (r.t[j] == 6 || r.t[j] == 7) saw = true;
        }
        float clearance = saw ? kSawJumpClearance : kHopClearance;
        // With the highest rock at 112.5, the mace must hang at 112.5 + 86 + 38 = 236.5 or more,
        // and at 280.5 if a saw lies in its sweep.
        if (r.y[i] - kMaceBallBelow < highest + clearance)
            fail("object " + std::to_string(i + 1) + " (swinging mace) hangs too low to " +
                 (saw ? "jump the saws under it" : "hop under") + " near rocks at " + fmt("%g", highest));
    }
}

// A mace pulled down onto ground a hero can stand on strikes a hero standing there. In front
// of one the hero needs room to come to rest and wait for the ball to rise (a landing rolls
// on for up to a hundred units), so no saw on that ground and no other such mace may lie in
// the cells before it.
void checkPulledMaces(const BlockRecord& r, float end, const Fail& fail) {
    // Gives the highest ground at x, or -1 over a hole. Rocks count with half their least width,
    // so only ground that is there for every width is found.
    auto groundUnder = [&](float x) {
        float g = -1.f;
        if (r.s && x >= 0.f && x <= end) g = JumpModel::kRoadTop;
        for (size_t j = 0; j < r.size(); ++j)
            if (r.t[j] >= 1 && r.t[j] <= 5 &&
                std::fabs(r.x[j] - x) <= JumpModel::rockSize(r.t[j]).minWidth / 2)
                g = std::max(g, r.y[j]);
        return g;
    };
    // The ground under each pulled mace, or -1 for one that strikes no ground.
    std::vector<float> struck(r.size(), -1.f);
    for (size_t i = 0; i < r.size(); ++i) {
        if (r.t[i] != 11 || r.a[i] != 2) continue;
        const float g = groundUnder(r.x[i]);
        // The mace counts as striking when its ball would leave less than the hero's height above
        // the ground.
        if (g >= 0.f && r.y[i] - kMaceBallBelow < g + 2.f * JumpModel::kHeroRadius) struck[i] = g;
    }
    // A second pass, because the mace in front may stand later in the record and its entry in
    // struck must already be filled in.
    for (size_t i = 0; i < r.size(); ++i) {
        const float g = struck[i];
        if (g < 0.f) continue;
        for (size_t j = 0; j < r.size(); ++j) {
            // Looks at objects strictly to the left, up to 13 cells away, which is 243.75 units.
            if (j == i || r.x[j] >= r.x[i] || r.x[j] < r.x[i] - kWaitRoom * Globals::_CELL_SIZE_) continue;
            // A saw that sits more than the hero's height above this ground does not take up
            // waiting room.
            const bool sawOnGround =
                (r.t[j] == 6 || r.t[j] == 7) && r.y[j] <= g + 2.f * JumpModel::kHeroRadius;
            if (sawOnGround || struck[j] >= 0.f)
                fail("object " + std::to_string(i + 1) + " (pulled mace) strikes the ground " +
                     fmt("%g", (r.x[i] - r.x[j]) / Globals::_CELL_SIZE_) + " cells after object " +
                     std::to_string(j + 1) + ", leaving no room to wait for it");
        }
    }
}

// Each object's type, attribute, grid place and height, counting what the block holds on the
// way: its leaves, dangers and floating rocks, and the waits its creatures ask for. Answers
// whether every type was known (nothing further can be judged otherwise).
bool checkObjects(const BlockRecord& r, BlockMeasure& m, bool& roadRock, const Fail& fail) {
    bool formOk = true;
    for (size_t i = 0; i < r.size(); ++i) {
        const int t = r.t[i], a = r.a[i];
        const float x = r.x[i], y = r.y[i];
        const std::string obj = "object " + std::to_string(i + 1);
        if (t < 1 || t > Blocks::kNumTypes) {
            fail(obj + " has type " + std::to_string(t) + ", not 1 to 11");
            formOk = false;
            continue;
        }
        const std::string& name = Blocks::typeName(t);
        if (a != 1 && a != 2)
            fail(obj + " (" + name + ") has attribute " + std::to_string(a) + ", not 1 or 2");
        if (!onGrid(x) || !onGrid(y))
            fail(obj + " (" + name + ") at " + fmt("%g", x) + ", " + fmt("%g", y) + " is off the 18.75 grid");
        if (x < 0.f) fail(obj + " (" + name + ") lies left of the block");
        if (y < 0.f || y > BlockChecker::kTopOfPlay)
            fail(obj + " (" + name + ") at height " + fmt("%g", y) + " is outside 0 to 400");
        if (t == 10 && y - kSpiderReach < 0.f) fail(obj + " (spider) climbs down below the screen");
        if (t == 11 && y - kMaceBallBelow < 0.f) fail(obj + " (mace) hangs its ball below the screen");
        if (t == 9 && a == 2 && (y - kBatFlight < 0.f || y + kBatFlight > BlockChecker::kTopOfPlay))
            fail(obj + " (flying bat) flies out of the play area");
        if (t <= 5 && a == 2 && y + kFloatBand > BlockChecker::kTopOfPlay)
            fail(obj + " (floating rock) floats out of the play area");
        if (Blocks::isRoadRock(t)) roadRock = true;
        if (t == 8) ++m.leaves;
        if (isHazard(t)) ++m.hazards;
        if (t <= 5 && a == 2) ++m.floatingRocks;
        if (t == 11) m.seconds += a == 2 ? kWaitPulledMace : kWaitSwingingMace;
        if (t == 10) m.seconds += kWaitSpider;
        if (t == 9 && a == 2) m.seconds += kWaitFlyingBat;
    }
    return formOk;
}

// Nothing lies past the block's end, and no danger within three cells of it.
void checkEnd(const BlockRecord& r, float end, const Fail& fail) {
    for (size_t i = 0; i < r.size(); ++i) {
        const std::string obj = "object " + std::to_string(i + 1) + " (" + Blocks::typeName(r.t[i]) + ")";
        if (r.x[i] > end + 1e-3f)
            fail(obj + " lies past the block's end at " + fmt("%g", end));
        else if (isHazard(r.t[i]) && r.x[i] > end - kEndZone * Globals::_CELL_SIZE_)
            fail(obj + " is a danger within three cells of the block's end");
    }
}

// The hero's way through, with room enough in its tightest jump, and every leaf on it.
void checkPath(const BlockRecord& r, BlockMeasure& m, const Fail& fail) {
    const JumpModel::Result path = JumpModel::analyse(r);
    m.window = path.crossable ? path.window : -1.f;
    if (!path.crossable)
        fail("no way through for the hero: the furthest landing is at x " + fmt("%.0f", path.furthest));
    else if (path.window < BlockChecker::kMinWindow)
        fail("its tightest jump leaves a window of " + fmt("%g", path.window) + " units, under " +
             fmt("%g", BlockChecker::kMinWindow));
    for (size_t i = 0; i < r.size(); ++i) {
        if (r.t[i] != 8) continue;
        if (path.leafReachable[i])
            ++m.reachableLeaves;
        else
            fail("object " + std::to_string(i + 1) + " (leaf at " + fmt("%g", r.x[i]) + ", " +
                 fmt("%g", r.y[i]) + ") cannot be collected");
    }
}

}  // namespace

BlockMeasure BlockChecker::measure(const BlockRecord& r, int number, std::vector<std::string>* errors) {
    BlockMeasure m;
    m.number = number;
    const std::string who = label(r, number);
    auto fail = [&](const std::string& what) {
        if (errors) errors->push_back(who + ": " + what);
    };

    const size_t n = r.t.size();
    if (r.x.size() != n || r.y.size() != n || r.a.size() != n)
        fail("lists t, x, y, a have lengths " + std::to_string(n) + ", " + std::to_string(r.x.size()) + ", " +
             std::to_string(r.y.size()) + ", " + std::to_string(r.a.size()));
    if (r.s && *r.s < 1)
        fail("road length s = " + std::to_string(*r.s) + " is not a positive number of cells");

    bool roadRock = false;
    if (!checkObjects(r, m, roadRock, fail)) return m;
    if (!r.s && !roadRock) {
        fail("has neither a road nor a road rock, so it has no right edge");
        return m;
    }
    if (r.s && roadRock)
        fail("has a road and places road rocks: a placed road rock would cut the road short");

    const float end = endOf(r, fail);
    m.length = end;

    countGroundChanges(r, end, m);
    checkEnd(r, end, fail);
    checkSwingingMaces(r, fail);
    checkPulledMaces(r, end, fail);
    checkPath(r, m, fail);
    m.seconds += m.length / kReferenceSpeed;
    return m;
}

CheckReport BlockChecker::check(const Blocks& table, const std::vector<std::string>& readProblems) {
    CheckReport rep;
    rep.errors = readProblems;
    if (table.size() != kTableSize)
        rep.errors.push_back("the table has " + std::to_string(table.size()) + " records, not 162");
    for (int i = 1; i <= table.size(); ++i) {
        const BlockRecord& r = *table.get(i);
        if (r.id != "#" + std::to_string(i))
            rep.errors.push_back("record " + std::to_string(i) + " has id \"" + r.id + "\", not \"#" +
                                 std::to_string(i) + "\"");
        rep.blocks.push_back(measure(r, i, &rep.errors));
    }

    // The index: every designed block in exactly one level.
    std::vector<int> seen(BlockDb::kDesignedBlocks + 1, 0);
    for (int b : BlockDb::index()) {
        if (b < 1 || b > BlockDb::kDesignedBlocks)
            rep.errors.push_back("the index names block " + std::to_string(b));
        else
            ++seen[static_cast<size_t>(b)];
    }
    for (int b = 1; b <= BlockDb::kDesignedBlocks; ++b)
        if (seen[static_cast<size_t>(b)] != 1)
            rep.errors.push_back("block " + std::to_string(b) + " is in " +
                                 std::to_string(seen[static_cast<size_t>(b)]) + " levels, not one");
    // The table is checked as the shipped game plays it, without a developer mode.
    const Globals shipped;
    const BlockMeasure* start = nullptr;
    if (const BlockRecord* s = table.get(BlockDb::startBlock(shipped))) {
        start = &rep.blocks[static_cast<size_t>(BlockDb::startBlock(shipped) - 1)];
        for (size_t i = 0; i < s->size(); ++i)
            if (isHazard(s->t[i])) rep.errors.push_back(s->id + ": the start block holds a danger");
    } else {
        rep.errors.push_back("the start block " + std::to_string(BlockDb::startBlock(shipped)) +
                             " is missing");
    }
    if (!table.get(BlockDb::finalBlock(shipped)))
        rep.errors.push_back("the final block " + std::to_string(BlockDb::finalBlock(shipped)) +
                             " is missing");

    for (int level = 1; level <= kLevels; ++level) {
        LevelMeasure lm;
        lm.level = level;
        lm.numBlocks = LevelDb::get(level, shipped) ? LevelDb::get(level, shipped)->numBlocks : 0;
        std::vector<float> margins;
        float length = 0.f, hazards = 0.f, leaves = 0.f, gaps = 0.f, floating = 0.f, demand = 0.f;
        lm.window = 1e9f;
        int count = 0;
        for (int b : BlockDb::blockNumbersOfLevel(level, shipped)) {
            if (b < 1 || b > static_cast<int>(rep.blocks.size())) continue;
            const BlockMeasure& m = rep.blocks[static_cast<size_t>(b - 1)];
            length += m.length;
            hazards += static_cast<float>(m.hazards);
            leaves += static_cast<float>(m.leaves);
            gaps += static_cast<float>(m.gaps);
            floating += static_cast<float>(m.floatingRocks);
            demand += m.demand();
            lm.window = std::min(lm.window, m.window);
            margins.push_back(static_cast<float>(m.reachableLeaves) - m.seconds);
            ++count;
        }
        if (count == 0) continue;
        float startLen = start ? start->length : 0.f;
        lm.length = startLen + length / static_cast<float>(count) * static_cast<float>(lm.numBlocks);
        lm.hazardsPer100 = length > 0.f ? hazards / length * 100.f : 0.f;
        lm.leavesPer100 = length > 0.f ? leaves / length * 100.f : 0.f;
        lm.gapsPer100 = length > 0.f ? gaps / length * 100.f : 0.f;
        lm.floatingPer100 = length > 0.f ? floating / length * 100.f : 0.f;
        lm.demandPer100 = length > 0.f ? demand / length * 100.f : 0.f;
        std::sort(margins.begin(), margins.end());
        float margin = start ? static_cast<float>(start->reachableLeaves) - start->seconds : 0.f;
        for (int i = 0; i < lm.numBlocks && i < static_cast<int>(margins.size()); ++i)
            margin += margins[static_cast<size_t>(i)];
        lm.worstLeafMargin = margin;
        if (margin < 0.f)
            rep.errors.push_back("level " + std::to_string(level) + ": its leanest draw offers " +
                                 fmt("%.1f", -margin) + " leaves fewer than the seconds it takes");
        rep.levels.push_back(lm);
    }
    return rep;
}

CheckReport BlockChecker::checkFile(const std::string& path) {
    Blocks table;
    std::vector<std::string> problems;
    // When loading fails the report holds only the reader's problems, with no blocks or levels
    // measured.
    if (!table.load(path, &problems)) {
        CheckReport rep;
        rep.errors = problems;
        return rep;
    }
    return check(table, problems);
}

std::string CheckReport::text() const {
    std::string out =
        "level  blocks  length  hazards/100  gaps/100  floating/100  demand/100  leaves/100  leaf margin  "
        "window\n";
    for (const LevelMeasure& l : levels) {
        char line[220];
        // The column widths match the heading above, so the two change together. A row longer than
        // the buffer would be cut, and its line break with it.
        std::snprintf(line, sizeof line,
                      "%5d  %6d  %6.0f  %11.2f  %8.2f  %12.2f  %10.2f  %10.2f  %+10.1fs  %6.0f\n", l.level,
                      l.numBlocks, l.length, l.hazardsPer100, l.gapsPer100, l.floatingPer100, l.demandPer100,
                      l.leavesPer100, l.worstLeafMargin, l.window);
        out += line;
    }
    for (const std::string& e : errors) out += "error: " + e + "\n";
    return out;
}

}  // namespace game

#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/level/Blocks.h"

namespace draft {

// How one level's blocks are drafted: what they are made of and how hard they may be.
struct Style {
    int level = 0;
    const char* name = "";
    int lengthMin = 24, lengthMax = 36;  // cells
    double roadShare = 1.0;              // share of blocks that are one road
    // Stone ground: gaps in cells between rock edges, the highest rock top in cells, and the
    // share of stepping stones that float and sink.
    int gapMin = 1, gapMax = 2;
    int topMax = 5;
    double floatShare = 0.0;
    // Pieces of stone ground, by weight.
    double flat = 1, stone = 1, stairs = 0, floaters = 0, leap = 0, sawGap = 0, batGap = 0, spiderGap = 0,
           maceGap = 0, pillar = 0, flyGap = 0;
    // The chance that a gap between stones also has a danger over it (of the kinds above).
    double gapHazard = 0;
    // Furniture of level ground (the road, and runs of rocks), by weight, and how many to the
    // ten cells.
    double saw = 0, longSaw = 0, big = 0, bigSaw = 0, sink = 0, bigRow = 0, bat = 0, batSaw = 0, fly = 0,
           spider = 0, swing = 0, swingSaw = 0, pull = 0, pullSaw = 0, arcs = 1;
    double density = 1.0;
    // What to ask of the player per 100 units (a danger 1, a hole 0.5, a sinking stone 0.75):
    // of the drafts that pass, the nearest is kept.
    double hazardTarget = 0.2;
    // Leaves offered for every second a good player needs (1 pays exactly for the time), and
    // the share of extra leaves put up where only a full jump reaches.
    double leafFactor = 1.5, highLeaves = 0.0;
    // The take-off window every jump on the way must leave.
    float minWindow = 9.f;
};

const std::vector<Style>& styles();

// One drafted block, in cells.
struct Obj {
    int t, x, y, a;
};
struct Candidate {
    std::optional<int> s;
    std::vector<Obj> objs;
    game::BlockRecord record(const std::string& id) const;
};

// Drafts a block for level style st; the result passes the checker's block rules with the
// style's window, or is the best try after many.
Candidate draftBlock(const Style& st, int number, bool road, std::mt19937& rng, std::string* note);
Candidate startBlock();
Candidate finalBlock();

// Writes the table with one record per line.
std::string tableJson(const std::vector<game::BlockRecord>& records);

}  // namespace draft

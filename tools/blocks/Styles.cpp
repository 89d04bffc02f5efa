// The per-level styles the draft works from: what each level's blocks are made of, and the curve
// of what they ask of the player.

#include "Draft.h"

namespace draft {

// Builds one table of drafting settings, indexed directly by level number, the first time it is
// called, and hands out the same const table afterwards. Each level's block of assignments
// overrides only what it needs, so a field left out keeps its default from Draft.h: flat, stone
// and arcs stay at 1 and the other weights at 0. The danger curve and the gap dangers are filled
// in last, from two arrays with one entry per slot. draftOne picks its entry by the block's level
// and works on a copy.
const std::vector<Style>& styles() {
    static const std::vector<Style> all = [] {
        // Seventeen slots let levels 1 to 16 serve as indices without subtracting one. Slot 0 is
        // filler that keeps the struct defaults, apart from what the last loop writes.
        std::vector<Style> v(17);
        for (int i = 0; i <= 16; ++i) v[static_cast<size_t>(i)].level = i;
        // s points into v's own storage, so v must not be resized while the levels are filled in:
        // a reallocation would leave s dangling.
        Style* s = &v[1];
        s->name = "First steps";
        s->lengthMin = 24, s->lengthMax = 34, s->roadShare = 1;
        // Weights count only against each other: 1 for saw and 2 for arcs means one pick in three
        // against two in three.
        s->saw = 1, s->arcs = 2, s->density = 0.5;
        // The widest take-off window and the largest leaf factor of the sixteen levels. The factor
        // never rises from one level to the next and ends at 1.3.
        s->leafFactor = 2.2, s->minWindow = 24;

        s = &v[2];
        s->name = "Blades and boulders";
        s->lengthMin = 26, s->lengthMax = 38, s->roadShare = 1;
        s->saw = 1, s->longSaw = 1, s->big = 1.2, s->bigSaw = 0.6, s->arcs = 0.6, s->density = 0.85;
        s->leafFactor = 1.9, s->minWindow = 9;

        s = &v[3];
        s->name = "Stepping stones";
        // A share of 0 makes the road limit in draftOne 0, and no place is below that, so this
        // level gets no road blocks.
        s->lengthMin = 26, s->lengthMax = 36, s->roadShare = 0, s->gapMin = 2, s->gapMax = 3, s->topMax = 5;
        // The weights add up to 3.9, so stone has 3 / 3.9, about 77 percent. flat has to be
        // lowered explicitly because its default is 1, not 0.
        s->flat = 0.4, s->stone = 3, s->leap = 0.5;
        s->longSaw = 0.2, s->arcs = 1, s->density = 0.3;
        s->leafFactor = 1.8, s->minWindow = 15;

        s = &v[4];
        s->name = "High ground";
        // A lower gap bound of 0 lets neighbouring rocks stand edge to edge.
        s->lengthMin = 28, s->lengthMax = 40, s->roadShare = 0.2, s->gapMin = 0, s->gapMax = 2,
        s->topMax = 10;
        s->flat = 0.8, s->stone = 1, s->stairs = 2, s->pillar = 1;
        s->big = 1, s->bigRow = 0.6, s->saw = 0.6, s->arcs = 1, s->density = 0.7;
        s->leafFactor = 1.7, s->minWindow = 12;

        s = &v[5];
        s->name = "Sinking stones";
        // With ten blocks to a level, 0.05 gives 0.5, which lround takes away from zero to 1: one
        // road block. A smaller share would give none.
        s->lengthMin = 28, s->lengthMax = 40, s->roadShare = 0.05, s->gapMin = 1, s->gapMax = 3,
        s->topMax = 7;
        s->floatShare = 0.6, s->flat = 0.5, s->stone = 1.5, s->floaters = 3, s->pillar = 0.5;
        s->sink = 1.2, s->saw = 0.8, s->arcs = 1, s->density = 0.6;
        s->leafFactor = 1.6, s->minWindow = 12;

        s = &v[6];
        s->name = "Bat roost";
        s->lengthMin = 30, s->lengthMax = 42, s->roadShare = 0.2, s->gapMin = 1, s->gapMax = 3, s->topMax = 7;
        s->flat = 1, s->stone = 1.5, s->batGap = 2.5, s->stairs = 0.5;
        s->bat = 1.2, s->batSaw = 2.5, s->saw = 0.8, s->arcs = 0.5, s->density = 0.8;
        // The first level to set highLeaves. A level that leaves it out falls back to 0, as level
        // 7 does, instead of carrying this value on.
        s->leafFactor = 1.6, s->highLeaves = 0.1, s->minWindow = 12;

        s = &v[7];
        s->name = "Night flight";
        s->lengthMin = 30, s->lengthMax = 42, s->roadShare = 0.2, s->gapMin = 1, s->gapMax = 3, s->topMax = 8;
        s->floatShare = 0.15, s->flat = 1.2, s->stone = 1.2, s->stairs = 0.6, s->batGap = 0.5, s->flyGap = 2;
        s->fly = 2.5, s->bat = 0.6, s->saw = 1, s->arcs = 0.5, s->density = 0.85;
        s->leafFactor = 1.6, s->minWindow = 12;

        s = &v[8];
        s->name = "Silk threads";
        s->lengthMin = 30, s->lengthMax = 44, s->roadShare = 0.2, s->gapMin = 1, s->gapMax = 3, s->topMax = 9;
        s->flat = 1.2, s->stone = 1.2, s->spiderGap = 2.5, s->stairs = 0.6, s->pillar = 0.4;
        s->spider = 2, s->big = 0.6, s->saw = 1, s->arcs = 0.4, s->density = 0.85;
        s->leafFactor = 1.6, s->highLeaves = 0.1, s->minWindow = 12;

        s = &v[9];
        s->name = "Pendulums";
        s->lengthMin = 30, s->lengthMax = 44, s->roadShare = 0.4, s->gapMin = 1, s->gapMax = 3, s->topMax = 8;
        s->flat = 1.6, s->stone = 1.2, s->stairs = 0.4;
        s->swing = 2, s->swingSaw = 1, s->saw = 0.8, s->arcs = 0.2, s->density = 0.95;
        s->leafFactor = 1.5, s->minWindow = 12;

        s = &v[10];
        s->name = "The crusher";
        s->lengthMin = 30, s->lengthMax = 44, s->roadShare = 0.5, s->gapMin = 1, s->gapMax = 3, s->topMax = 8;
        s->flat = 1.6, s->stone = 1, s->maceGap = 1;
        s->pull = 2, s->pullSaw = 1, s->longSaw = 0.5, s->saw = 0.5, s->arcs = 0.3, s->density = 0.9;
        s->leafFactor = 1.5, s->minWindow = 12;

        s = &v[11];
        s->name = "Broken bridge";
        s->lengthMin = 32, s->lengthMax = 46, s->roadShare = 0, s->gapMin = 2, s->gapMax = 4, s->topMax = 9;
        s->floatShare = 0.35, s->flat = 0.6, s->stone = 2, s->floaters = 1, s->leap = 0.8, s->sawGap = 1.5;
        s->stairs = 0.6;
        s->longSaw = 1, s->saw = 1, s->arcs = 0.5, s->density = 0.7;
        s->leafFactor = 1.4, s->minWindow = 9;

        s = &v[12];
        s->name = "Menagerie";
        s->lengthMin = 32, s->lengthMax = 46, s->roadShare = 0.1, s->gapMin = 1, s->gapMax = 3,
        s->topMax = 10;
        s->flat = 1, s->stone = 1.6, s->stairs = 0.8, s->batGap = 1.4, s->spiderGap = 1.4, s->flyGap = 1.4,
        s->pillar = 0.5;
        // The weights add up to 7.9, so arcs at 0.1 is about one pick in eighty. Deleting the arcs
        // entry would not remove them but raise them to their default of 1.
        s->bat = 1, s->batSaw = 2, s->fly = 1, s->spider = 1, s->saw = 2, s->longSaw = 0.4, s->bigRow = 0.4,
        s->arcs = 0.1,
        s->density = 1;
        s->leafFactor = 1.4, s->highLeaves = 0.25, s->minWindow = 9;

        s = &v[13];
        s->name = "Iron and air";
        s->lengthMin = 32, s->lengthMax = 46, s->roadShare = 0.1, s->gapMin = 1, s->gapMax = 3, s->topMax = 9;
        s->floatShare = 0.4, s->flat = 1.2, s->stone = 1.2, s->floaters = 1, s->maceGap = 1.6, s->stairs = 0.4;
        s->swing = 1, s->swingSaw = 1, s->pull = 1, s->pullSaw = 1, s->sink = 0.5, s->arcs = 0.3;
        s->density = 0.9, s->leafFactor = 1.4, s->highLeaves = 0.2, s->minWindow = 9;

        s = &v[14];
        s->name = "Long leaps";
        // The largest lower gap bound in the table: 3 to 5 cells is 56.25 to 93.75 units at 18.75
        // units a cell.
        s->lengthMin = 34, s->lengthMax = 48, s->roadShare = 0, s->gapMin = 3, s->gapMax = 5, s->topMax = 11;
        s->floatShare = 0.15, s->flat = 0.5, s->stone = 1.5, s->leap = 1.2, s->sawGap = 1, s->spiderGap = 0.8;
        s->stairs = 1, s->pillar = 0.5;
        s->spider = 1, s->saw = 1, s->longSaw = 0.6, s->arcs = 0.4, s->density = 0.8;
        s->leafFactor = 1.35, s->highLeaves = 0.25, s->minWindow = 9;

        s = &v[15];
        s->name = "Gauntlet";
        s->lengthMin = 34, s->lengthMax = 48, s->roadShare = 0.2, s->gapMin = 2, s->gapMax = 4,
        s->topMax = 10;
        s->floatShare = 0.3, s->flat = 1.2, s->stone = 1, s->stairs = 0.6, s->floaters = 0.6, s->leap = 0.5;
        s->sawGap = 0.6, s->batGap = 0.5, s->spiderGap = 0.5, s->maceGap = 0.5, s->pillar = 0.3;
        s->saw = 1, s->longSaw = 0.5, s->batSaw = 0.6, s->fly = 0.6, s->spider = 0.6, s->swingSaw = 0.5,
        s->pull = 0.6;
        s->pullSaw = 0.5, s->sink = 0.4, s->bigSaw = 0.4, s->arcs = 0.2, s->density = 1;
        s->leafFactor = 1.3, s->highLeaves = 0.3, s->minWindow = 9;

        s = &v[16];
        s->name = "Heart of the wood";
        // 0.15 of ten is 1.5, which rounds to 2 road places. The upper length of 51 cells, 956.25
        // units, is the longest in the table.
        s->lengthMin = 38, s->lengthMax = 51, s->roadShare = 0.15, s->gapMin = 2, s->gapMax = 5,
        s->topMax = 11;
        s->floatShare = 0.35, s->flat = 1.2, s->stone = 1, s->stairs = 0.7, s->floaters = 0.7, s->leap = 0.6;
        s->sawGap = 0.8, s->batGap = 0.6, s->spiderGap = 0.6, s->maceGap = 0.7, s->pillar = 0.3;
        s->saw = 1, s->longSaw = 0.6, s->batSaw = 0.7, s->fly = 0.7, s->spider = 0.7, s->swingSaw = 0.6,
        s->pull = 0.7;
        s->pullSaw = 0.7, s->sink = 0.4, s->bigSaw = 0.5, s->arcs = 0.1, s->density = 1;
        s->leafFactor = 1.3, s->highLeaves = 0.35, s->minWindow = 9;

        // The curve of dangers per 100 units, level by level.
        const double target[17] = {0,    0.15, 0.35, 0.42, 0.5,  0.55, 0.6,  0.62, 0.65,
                                   0.68, 0.7,  0.8,  0.86, 0.88, 0.92, 0.98, 1.05};
        // Levels 1 to 5 give no weight to a danger gap piece, so a chance above 0 would have no
        // kind to draw on there.
        const double gapHazard[17] = {0,    0,   0,    0,    0,    0,   0.6, 0.5, 0.6,
                                      0.45, 0.5, 0.45, 0.9, 0.7, 0.6, 0.7, 0.8};
        // Runs after the level settings and writes every slot, so a hazardTarget or gapHazard set
        // above would be lost; change the arrays instead. As an example of the target, a 40-cell
        // block is 750 units long, so 1.05 at level 16 asks for about 7.9 in weighted dangers.
        for (int i = 0; i <= 16; ++i) {
            v[static_cast<size_t>(i)].hazardTarget = target[i];
            v[static_cast<size_t>(i)].gapHazard = gapHazard[i];
        }
        return v;
    }();
    return all;
}

}  // namespace draft

/*
 * Drafts random blocks for the game's block table and keeps the best of many tries. Gen draws one
 * Candidate at a time in whole cells: a road block gets furniture along level ground, a stone
 * block grows piece by piece to the right, and both are topped up with leaves. draftBlock turns
 * each candidate into a BlockRecord, has BlockChecker measure it, and picks the acceptable one
 * whose density of dangers lies closest to the style's target. One random generator passes through
 * all the tries, so each carries on where the last stopped. tableJson writes finished records as
 * text.
 */
#include "Draft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/level/BlockChecker.h"
#include "game/level/JumpModel.h"

namespace draft {

namespace {

// Size of a cell in game units. Positions are drafted in whole cells and multiplied by this in
// record(); the jump arcs and rock edges are worked out in units.
constexpr float C = 18.75f;
constexpr int kRoad = 5;  // the road surface, in cells above the bottom

// The numbers go into the record's t list as they are. The order matters too: the rocks come
// first, so that t <= Big means a rock in highestNear, fillLeaves, blockedCell and the sort in
// record().
enum Type { Small = 1, Cell3, Cell4, Cell5, Big, Saw, LongSaw, Leaf, Bat, Spider, Mace };

// Asked for rock types only, 1 to 5; the result is in units, not cells.
float minWidth(int t) { return game::JumpModel::rockSize(t).minWidth; }

// Keeps references to the style and the random generator, so both must outlive it. Drawing
// advances the caller's generator, which is why a fresh Gen on the same one gives a different
// block.
class Gen {
public:
    Gen(const Style& st, std::mt19937& rng) : st_(st), rng_(rng) {}

    Candidate make(bool road, int length) {
        // Starts from an empty candidate, since the leaf checks and highestNear look at whatever
        // is already in the list.
        c_ = Candidate{};
        len_ = length;
        if (road)
            makeRoad();
        else
            makeStones();
        // Comes last because the number of leaves wanted depends on the measured crossing time of
        // the finished layout.
        fillLeaves();
        return c_;
    }

private:
    // The order is shared with the widths table in feature() and the weights in pickFeature(): a
    // new entry needs its place in both. FArcs, the last one, is what feature() builds by default.
    enum Feature {
        FSaw,
        FLongSaw,
        FBig,
        FBigSaw,
        FSink,
        FBigRow,
        FBat,
        FBatSaw,
        FFly,
        FSpider,
        FSwing,
        FSwingSaw,
        FPull,
        FPullSaw,
        FArcs,
        FCount
    };
    // The order matches the weights in makeStones(). PPillar has no case of its own in piece() and
    // is built by the default branch.
    enum Piece {
        PFlat,
        PStone,
        PStairs,
        PFloaters,
        PLeap,
        PSawGap,
        PBatGap,
        PSpiderGap,
        PMaceGap,
        PPillar,
        PFlyGap,
        PCount
    };

    double uni() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    // Both ends are included. An empty or reversed range gives lo and draws nothing, so callers
    // may pass bounds taken from the style without checking them.
    int irange(int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return uni() < p; }
    template <size_t N>
    int pick(const double (&w)[N]) {
        // Chooses an index with a chance in proportion to its weight: with weights 1, 3 and 0, a
        // draw of r = 2.5 passes the first, leaves 1.5 and stops at index 1. When no weight is
        // above zero the result is -1, and callers have to cope: furnish() places nothing, piece()
        // falls to its default, gapDanger() adds nothing.
        double total = 0;
        for (double v : w) total += v;
        if (total <= 0) return -1;
        double r = uni() * total;
        for (size_t i = 0; i < N; ++i) {
            if (r < w[i]) return static_cast<int>(i);
            r -= w[i];
        }
        // Reached when rounding in the subtractions leaves r a hair past the last weight.
        return static_cast<int>(N) - 1;
    }

    void add(int t, int x, int y, int a = 1) { c_.objs.push_back(Obj{t, x, y, a}); }
    bool occupied(int x, int y) const {
        for (const Obj& o : c_.objs)
            if (o.t == Leaf && o.x == x && o.y == y) return true;
        return false;
    }
    void leaf(int x, int y) {
        // Silently refuses leaves left of the block, at or below the bottom, on top of another
        // leaf, or above 400 units, which makes cell 21 (393.75) the highest. Callers can
        // therefore aim freely, but can't count on each call adding one.
        if (x >= 0 && y > 0 && y * C <= 400.f && !occupied(x, y)) add(Leaf, x, y);
    }
    int leafCount() const {
        int n = 0;
        for (const Obj& o : c_.objs) n += o.t == Leaf;
        return n;
    }

    // Leaves along the arc of a jump with the given press from (x0 units, top cells), at whole
    // cells from..to.
    void arc(float x0, int top, float press, int from, int to, int every = 1) {
        // The press sets both speeds: 0.185 gives 129.5 units a second forward and 555 up. For
        // each cell, t is the time to get there and h the height at that time, starting 16 units
        // above the rock.
        const float vx = 700.f * press, vy = 3000.f * press, g = game::JumpModel::kGravity;
        for (int xc = from; xc <= to; xc += every) {
            float t = (xc * C - x0) / vx;
            // Skips cells behind the take-off point or reached almost at once; this also keeps
            // negative times out of the height formula.
            if (t <= 0.05f) continue;
            float h = top * C + 16.f + vy * t - 0.5f * g * t * t;
            int yc = static_cast<int>(std::lround(h / C));
            // Once the arc is back at or below the take-off level there is nothing to collect, so
            // a jump down from a rock gets leaves on its upper part only.
            if (yc <= top) continue;
            leaf(xc, yc);
        }
    }

    // The highest rock top within reach of a swinging mace at cell x.
    int highestNear(int x, int top) const {
        int h = top;
        for (const Obj& o : c_.objs)
            if (o.t <= Big && std::abs(o.x - x) <= 8) h = std::max(h, o.y);
        return h;
    }

    // One piece of furniture on level ground of height top, starting at cell x; returns the
    // cells it takes, or 0 when it does not fit before cell limit.
    int feature(int f, int x, int top, int limit) {
        // Cells taken by each feature, in the order of the enum. The fit is tested before anything
        // is added, so a result of 0 leaves the candidate untouched and furnish() can try another
        // piece.
        static const int widths[FCount] = {9, 10, 7, 13, 7, 13, 7, 10, 7, 7, 9, 10, 9, 13, 6};
        int w = widths[f];
        if (x + w > limit) return 0;
        switch (f) {
            case FSaw:
                add(Saw, x + 4, top);
                arc((x + 1) * C, top, 0.185f, x + 2, x + 7, 2);
                break;
            case FLongSaw:
                add(LongSaw, x + 5, top);
                arc((x + 2) * C - 6.f, top, 0.2f, x + 3, x + 8, 2);
                break;
            case FBig:
                add(Big, x + 3, top + 4);
                leaf(x + 2, top + 5);
                leaf(x + 4, top + 5);
                break;
            case FBigSaw:
                // The arc starts from the rock's top, four cells up: its leaves show the jump from
                // the rock over the saw behind it.
                add(Big, x + 3, top + 4);
                add(Saw, x + 8, top);
                leaf(x + 3, top + 5);
                arc((x + 4) * C, top + 4, 0.15f, x + 6, x + 10, 2);
                break;
            case FSink:
                // The last argument, a, selects a variant of the type: 2 makes this rock sink, a
                // bat fly and a mace pull, where 1 is the plain form.
                add(Big, x + 3, top + 4, 2);
                leaf(x + 3, top + 6);
                break;
            case FBigRow:
                add(Big, x + 3, top + 4);
                add(Big, x + 8, top + 8);
                leaf(x + 8, top + 9);
                leaf(x + 9, top + 10);
                break;
            case FBat:
                // Later bats hang low: the hero rolls under, but may not jump there.
                add(Bat, x + 3, top + (st_.level >= 12 ? irange(3, 4) : irange(5, 6)));
                leaf(x + 2, top + 1);
                leaf(x + 4, top + 1);
                if (st_.highLeaves > 0 && chance(st_.highLeaves)) leaf(x + 5, top + 4);
                break;
            case FBatSaw:
                // The hero has to pass between saw and bat, so the arc uses a weaker press (0.175)
                // than over a lone saw (0.185) and stays flatter.
                add(Saw, x + 5, top);
                add(Bat, x + 5, top + 7);
                arc((x + 2) * C, top, 0.175f, x + 3, x + 8, 2);
                break;
            case FFly:
                add(Bat, x + 3, top + 6, 2);
                leaf(x + 1, top + 1);
                leaf(x + 5, top + 1);
                break;
            case FSpider:
                add(Spider, x + 3, top + 3);
                leaf(x + 3, top + 1);
                if (st_.highLeaves > 0 && chance(st_.highLeaves)) leaf(x + 3, top + 5);
                break;
            case FSwing: {
                // Hangs the mace 124 units above the highest rock nearby, rounded up to a cell. On
                // bare road at cell 5 that is 93.75 + 124 = 217.75 units, or 11.61 cells, so 12.
                // The small 1e-4 stops a rounding error on an exact multiple from costing a whole
                // extra cell, and the cap of 21 stays below the 400-unit limit used for leaves.
                int need =
                    static_cast<int>(std::ceil((highestNear(x + 4, top) * C + 86.f + 38.f) / C - 1e-4));
                add(Mace, x + 4, std::min(need, 21));
                leaf(x + 2, top + 1);
                leaf(x + 6, top + 1);
                break;
            }
            case FSwingSaw: {
                // Same clearance as the plain swing, but at least nine cells above the ground
                // because the hero jumps the saw beneath it: on bare road 14 wins over 12.
                int need = std::max(
                    top + 9, static_cast<int>(std::ceil((highestNear(x + 5, top) * C + 124.f) / C - 1e-4)));
                add(Mace, x + 5, std::min(need, 21));
                add(Saw, x + 5, top);
                arc((x + 2) * C, top, 0.18f, x + 3, x + 8, 2);
                break;
            }
            case FPull:
                add(Mace, x + 5, top + 3, 2);
                leaf(x + 5, top + 1);
                break;
            case FPullSaw:
                add(Mace, x + 4, top + 3, 2);
                leaf(x + 4, top + 1);
                add(Saw, x + 9, top);
                arc((x + 6) * C, top, 0.185f, x + 7, x + 12, 2);
                break;
            default:
                arc(x * C, top, 0.16f + 0.04f * static_cast<float>(uni()), x + 1, x + 5);
                break;
        }
        return w;
    }

    int pickFeature() {
        const double w[FCount] = {st_.saw,    st_.longSaw,  st_.big,    st_.bigSaw,  st_.sink,
                                  st_.bigRow, st_.bat,      st_.batSaw, st_.fly,     st_.spider,
                                  st_.swing,  st_.swingSaw, st_.pull,   st_.pullSaw, st_.arcs};
        return pick(w);
    }

    // Furniture along level ground from cell x0 to x1.
    void furnish(int x0, int x1, int top) {
        int x = x0;
        while (x < x1) {
            int used = 0;
            // A piece that does not fit leaves room for a smaller one.
            for (int tries = 0; tries < 4 && used == 0; ++tries) {
                // Density is the chance of a weighted piece instead of a plain arc of leaves. Even
                // the arc needs six cells, so a shorter rest fails all four tries and ends in the
                // single leaves below.
                int f = chance(std::min(1.0, st_.density)) ? pickFeature() : FArcs;
                used = f < 0 ? 0 : feature(f, x, top, x1);
            }
            if (used == 0) {
                // Whatever is left: leaves at the hero's height.
                for (int lx = x + 1; lx < x1; lx += 2) leaf(lx, top + 1);
                break;
            }
            x += used + irange(1, 3);
        }
    }

    void makeRoad() {
        c_.s = len_;
        // Starts two to four cells in and keeps the last three cells free of furniture.
        furnish(irange(2, 4), len_ - 3, kRoad);
    }

    int stoneType() {
        double r = uni();
        if (r < 0.3) return Small;
        if (r < 0.55) return Cell3;
        if (r < 0.8) return Cell4;
        return Cell5;
    }

    // A rock whose left edge lies gap units after the current right edge, top in cells.
    void rockAfter(int t, float gap, int top, int a = 1) {
        float w = minWidth(t);
        // Objects sit on whole cells, so the rock's centre is rounded and the real gap can differ
        // from the one asked for by up to half a cell, 9.375 units. The right edge is then taken
        // from the rounded place, which keeps the error from adding up over many rocks.
        int x = static_cast<int>(std::lround((curR_ + gap + w / 2) / C));
        add(t, x, top, a);
        curR_ = x * C + w / 2;
        curTop_ = top;
    }
    // The upper bound is never below the road, so the range stays valid for std::clamp even when
    // the style's topMax is under 4.
    int clampTop(int top) const { return std::clamp(top, 4, std::max(st_.topMax, kRoad)); }

    // Level ground of n rocks at the current height, touching the ground before.
    void flat(int n, bool furnished) {
        float start = curR_;
        for (int i = 0; i < n; ++i) rockAfter(chance(0.75) ? Cell5 : Cell4, 0.f, curTop_);
        // Keeps furniture off both ends: ground from 0 to 150 units gives cells 1 to 7.
        int from = static_cast<int>(std::ceil(start / C)) + 1, to = static_cast<int>(curR_ / C) - 1;
        if (furnished)
            furnish(from, to, curTop_);
        else
            for (int x = from + 1; x < to; x += 2) leaf(x, curTop_ + 1);
    }

    // A gap of g cells to a stone of type t at height top; returns the gap's first and last cell.
    std::pair<int, int> gapTo(int g, int t, int top, int a = 1) {
        // Both values are saved first because rockAfter() overwrites them.
        float edge = curR_;
        int fromTop = curTop_;
        rockAfter(t, g * C, top, a);
        // The whole cells inside the real gap, after rounding: from an edge at 100 to a next rock
        // starting at 150 they are 6 to 8. A narrow gap may hold none; then the last is less than
        // the first and no leaves are drawn.
        int gx0 = static_cast<int>(std::ceil(edge / C)),
            gx1 = static_cast<int>(std::floor((curR_ - minWidth(t)) / C));
        if (gx1 >= gx0 && g >= 1 && chance(0.8))
            arc(edge - 8.f, fromTop, g >= 3 ? 0.195f : (top > fromTop ? 0.19f : 0.17f), gx0, gx1);
        return {gx0, gx1};
    }

    // Pieces that hang something over their gap save the old top before gapTo() changes it, and
    // measure from the higher of the two sides. They skip the danger when the gap starts before
    // cell 3, which keeps the very start of the block clear.
    void piece(int p) {
        const int g = irange(st_.gapMin, st_.gapMax);
        switch (p) {
            case PFlat: {
                int top = curTop_;
                if (top != kRoad && chance(0.6)) gapTo(irange(0, 1), Cell5, kRoad);
                flat(irange(2, st_.level >= 6 ? 4 : 3), true);
                break;
            }
            case PStone: {
                int fromTop = curTop_;
                auto [a, b] =
                    gapTo(g, stoneType(), clampTop(curTop_ + irange(-1, 1)), chance(st_.floatShare) ? 2 : 1);
                if (g >= 1 && chance(st_.gapHazard)) gapDanger(a, b, std::max(fromTop, curTop_));
                break;
            }
            case PStairs: {
                bool up = curTop_ < st_.topMax && (curTop_ <= kRoad || chance(0.6));
                int steps = irange(2, 3);
                for (int i = 0; i < steps; ++i) {
                    int top = clampTop(curTop_ + (up ? irange(1, 3) : -irange(1, 3)));
                    // A climb of three cells is cut to two; from level 14 on, half of them stay at
                    // three. From cell 5 a drawn 8 thus becomes 7. Steps down may drop by the full
                    // three.
                    if (top > curTop_ + 2) top = curTop_ + 2 + (st_.level >= 14 && chance(0.5) ? 1 : 0);
                    int gap = top > curTop_ ? irange(0, 1) : irange(1, 2);
                    gapTo(gap, stoneType(), clampTop(top), chance(st_.floatShare * 0.5) ? 2 : 1);
                }
                break;
            }
            case PFloaters: {
                int n = irange(2, 3);
                for (int i = 0; i < n; ++i)
                    gapTo(irange(1, std::min(2, st_.gapMax)), chance(0.5) ? Small : Cell3,
                          clampTop(curTop_ + irange(-1, 1)), 2);
                // A solid wide stone follows the floating ones, so the next piece starts from firm
                // ground.
                gapTo(irange(1, 2), Cell5, clampTop(curTop_));
                break;
            }
            case PLeap: {
                int fromTop = curTop_;
                auto [a, b] =
                    gapTo(std::min(5, st_.gapMax + irange(0, 1)), Cell5, clampTop(curTop_ - irange(0, 1)));
                if (chance(st_.gapHazard * 0.5)) gapDanger(a, b, std::max(fromTop, curTop_));
                break;
            }
            case PSawGap: {
                int fromTop = curTop_;
                auto [a, b] = gapTo(irange(1, 2), Cell4, clampTop(curTop_ + irange(-1, 0)));
                if (a >= 3) add(Saw, (a + b + 1) / 2, std::max(fromTop, curTop_) + 7);
                break;
            }
            case PBatGap: {
                int fromTop = curTop_;
                auto [a, b] = gapTo(irange(1, 2), Cell4, clampTop(curTop_ + irange(-1, 1)));
                if (a >= 3) add(Bat, (a + b + 1) / 2, std::max(fromTop, curTop_) + 6);
                break;
            }
            case PFlyGap: {
                // A flying bat over a short gap dips into the hero's line: jump while it is up.
                int fromTop = curTop_;
                auto [a, b] = gapTo(irange(1, 2), Cell4, clampTop(curTop_ + irange(-1, 1)));
                if (a >= 3) add(Bat, (a + b + 1) / 2, std::max(fromTop, curTop_) + 6, 2);
                break;
            }
            case PSpiderGap: {
                int fromTop = curTop_;
                auto [a, b] = gapTo(std::max(2, g), Cell4, clampTop(curTop_ + irange(-1, 1)));
                if (a >= 3) add(Spider, (a + b + 1) / 2, std::max(fromTop, curTop_) + 4);
                break;
            }
            case PMaceGap: {
                int fromTop = curTop_;
                auto [a, b] = gapTo(std::max(2, g), Cell5, clampTop(curTop_));
                if (a >= 3) add(Mace, (a + b + 1) / 2, std::max(fromTop, curTop_) + 4, 2);
                break;
            }
            default:
                gapTo(irange(1, 2), Big, clampTop(curTop_ + irange(1, 3)), chance(st_.floatShare) ? 2 : 1);
                break;
        }
    }

    // Something over the gap between cells a and b, the higher side's top at top: what hangs
    // still keeps to short gaps and sits above the arc a medium jump takes; what moves is
    // passed by waiting, over any gap.
    void gapDanger(int a, int b, int top) {
        // The weights below decide what appears. A still danger gets weight zero over a gap of
        // more than three cells, and if nothing has any weight the gap stays empty.
        if (a < 3) return;
        const bool shortGap = b - a <= 2;
        const double w[5] = {shortGap ? st_.sawGap : 0, shortGap ? st_.batGap : 0, st_.spiderGap, st_.maceGap,
                             st_.swing * 0.5};
        int k = pick(w);
        int x = (a + b + 1) / 2;
        if (k == 4) {
            add(Mace, x,
                std::min(21, static_cast<int>(std::ceil((highestNear(x, top) * C + 124.f) / C - 1e-4))));
            return;
        }
        if (k == 0)
            add(Saw, x, top + 7);
        else if (k == 1)
            add(Bat, x, top + 6);
        else if (k == 2)
            add(Spider, x, top + 4);
        else if (k == 3)
            add(Mace, x, top + 4, 2);
    }

    void makeStones() {
        curR_ = 0.f;
        curTop_ = kRoad;
        // Holds back eleven cells for the way down and the last rocks. The final piece can still
        // run past this, so the finished length varies and draftBlock() checks it.
        const float endAt = (len_ - 11) * C;
        if (chance(0.5)) flat(1, false);
        const double w[PCount] = {st_.flat,   st_.stone,  st_.stairs,    st_.floaters, st_.leap,
                                  st_.sawGap, st_.batGap, st_.spiderGap, st_.maceGap,  st_.pillar,
                                  st_.flyGap};
        while (curR_ < endAt) piece(pick(w));
        // The end: back down to the road, solid and clear of dangers.
        while (curTop_ > kRoad + 2) gapTo(1, Cell4, curTop_ - 2);
        // From a top of 10 the loop above goes to 8, then 6, and this step lands on the road at 5.
        // A change of height gets a gap of one cell; rocks at equal height may touch.
        gapTo(curTop_ == kRoad ? irange(0, 1) : 1, Cell5, kRoad);
        rockAfter(chance(0.5) ? Cell5 : Cell4, 0.f, kRoad);
    }

    // Enough leaves to pay for the crossing.
    void fillLeaves() {
        // Measured only for the crossing time, so the errors are not asked for. A crossing of 12.4
        // seconds at a factor of 0.5 wants 7 leaves.
        game::BlockMeasure m = game::BlockChecker::measure(c_.record("draft"), 0, nullptr);
        int want = static_cast<int>(std::ceil(m.seconds * st_.leafFactor));
        // The limit on tries is needed because a place may be blocked or already taken; a crowded
        // block simply ends up with fewer leaves.
        for (int tries = 0; leafCount() < want && tries < 600; ++tries) {
            bool high = chance(st_.highLeaves);
            if (c_.s) {
                int x = irange(2, *c_.s - 3);
                if (blockedCell(x, kRoad)) continue;
                leaf(x, kRoad + (high ? 5 : 1));
            } else {
                // Relies on makeStones() having placed rocks: the list must not be empty here. The
                // draw may hit a leaf or a danger, which costs a try.
                const Obj& o = c_.objs[static_cast<size_t>(irange(0, static_cast<int>(c_.objs.size()) - 1))];
                if (o.t < Small || o.t > Big || o.a == 2 || blockedCell(o.x, o.y)) continue;
                // Half the rock in whole cells, rounded down so the leaf stays above it: a width
                // of 60 units allows one cell to either side.
                int half = static_cast<int>(minWidth(o.t) / C / 2);
                leaf(o.x + irange(-half, half), o.y + (high ? 5 : 1));
            }
        }
    }

    // Tells whether a leaf near cell x would lure the hero into a danger: one within three cells,
    // unless it lies more than a cell below top. Leaves are numbered above Big as well and have to
    // be left out by name.
    bool blockedCell(int x, int top) const {
        for (const Obj& o : c_.objs) {
            if (o.t != Leaf && o.t > Big && std::abs(o.x - x) <= 3 && o.y >= top - 1) return true;
            // Beside a big rock the hero only passes over it.
            if (o.t == Big && std::abs(o.x - x) <= 2 && o.y > top) return true;
        }
        return false;
    }

    const Style& st_;
    std::mt19937& rng_;
    Candidate c_;
    int len_ = 30;
    // Where the stone block has got to: the right edge of the last rock in units, and its top in
    // cells.
    float curR_ = 0.f;
    int curTop_ = kRoad;
};

}  // namespace

game::BlockRecord Candidate::record(const std::string& id) const {
    game::BlockRecord r;
    r.id = id;
    r.s = s;
    // Sorts a copy, so the candidate keeps the order in which it was built.
    std::vector<Obj> sorted = objs;
    // Rocks first, then the rest, each left to right: easy to read in the table.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Obj& a, const Obj& b) {
        bool ra = a.t <= Big, rb = b.t <= Big;
        if (ra != rb) return ra;
        return a.x < b.x;
    });
    // The four lists run in parallel: entry k of each belongs to the same object.
    for (const Obj& o : sorted) {
        r.t.push_back(o.t);
        r.x.push_back(o.x * C);
        r.y.push_back(o.y * C);
        r.a.push_back(o.a);
    }
    return r;
}

Candidate draftBlock(const Style& st, int number, bool road, std::mt19937& rng, std::string* note) {
    static const bool verbose = std::getenv("UMBRAWOOD_DRAFT_VERBOSE") != nullptr;
    Candidate best, fallback;
    double bestScore = 1e9;
    // Starts low enough that a window of -1 still counts as better than nothing.
    float fallbackWindow = -2.f;
    int passed = 0;
    // Stops after twelve acceptable candidates or 120 tries, whichever comes first; the twelve
    // give the score something to choose between.
    for (int attempt = 0; attempt < 120 && passed < 12; ++attempt) {
        int length = std::uniform_int_distribution<int>(st.lengthMin, st.lengthMax)(rng);
        Gen g(st, rng);
        Candidate c = g.make(road, length);
        std::vector<std::string> errors;
        game::BlockMeasure m =
            game::BlockChecker::measure(c.record("#" + std::to_string(number)), number, &errors);
        if (verbose)
            std::fprintf(stderr, "  %d try %d: window %.0f %s\n", number, attempt, m.window,
                         errors.empty() ? "" : errors.front().c_str());
        // For debugging: failed candidates gather over all calls, and the file is rewritten in
        // full after each one. Their ids count the failures and are not block numbers.
        if (const char* dump = std::getenv("UMBRAWOOD_DRAFT_DUMP"); dump && !errors.empty()) {
            static std::vector<game::BlockRecord> failed;
            failed.push_back(c.record("#" + std::to_string(failed.size() + 1)));
            if (FILE* f = std::fopen(dump, "w")) {
                std::fputs(tableJson(failed).c_str(), f);
                std::fclose(f);
            }
        }
        // Roughly one to three screens.
        if (m.length > 52 * C) errors.push_back("longer than three screens");
        if (errors.empty() && m.window >= st.minWindow) {
            ++passed;
            // Dangers, holes and sinking stones all ask something of the player.
            double density = m.length > 0 ? m.demand() / m.length * 100.0 : 0.0;
            // Distance from the wanted density, so too many dangers count as badly as too few. A
            // demand of 6 over 600 units is 1.0 per hundred; against a target of 1.5 it scores
            // 0.5. On a tie the earlier candidate stays.
            double score = std::fabs(density - st.hazardTarget);
            if (score < bestScore) {
                bestScore = score;
                best = c;
            }
        } else if (passed == 0 && m.window > fallbackWindow) {
            // Until something passes, the try with the widest window is kept, even one with
            // errors, and the note says what was wrong with it. Once a candidate passes, the note
            // is cleared and this one is dropped.
            fallbackWindow = m.window;
            fallback = c;
            if (note) *note = errors.empty() ? "window too tight" : errors.front();
        }
    }
    if (passed > 0) {
        if (note) note->clear();
        return best;
    }
    return fallback;
}

Candidate startBlock() {
    Candidate c;
    c.s = 30;
    // A few leaves at the hero's height while the level panel drops in.
    for (int x : {14, 16, 18, 20}) c.objs.push_back(Obj{Leaf, x, kRoad + 1, 1});
    return c;
}

Candidate finalBlock() {
    Candidate c;
    c.s = 48;
    return c;
}

std::string tableJson(const std::vector<game::BlockRecord>& records) {
    auto num = [](float v) {
        char buf[32];
        // Ten digits print multiples of 18.75 exactly and without trailing zeros, such as 93.75.
        std::snprintf(buf, sizeof buf, "%.10g", static_cast<double>(v));
        return std::string(buf);
    };
    std::string out = "[\n";
    for (size_t i = 0; i < records.size(); ++i) {
        const game::BlockRecord& r = records[i];
        out += "{\"id\": \"" + r.id + "\"";
        // Written for road blocks only; a stone block has no s, and the key is left out.
        if (r.s) out += ", \"s\": " + std::to_string(*r.s);
        auto list = [&](const char* key, auto const& v, auto f) {
            out += std::string(", \"") + key + "\": [";
            for (size_t k = 0; k < v.size(); ++k) out += (k ? ", " : "") + f(v[k]);
            out += "]";
        };
        list("t", r.t, [](int v) { return std::to_string(v); });
        list("x", r.x, num);
        list("y", r.y, num);
        list("a", r.a, [](int v) { return std::to_string(v); });
        // JSON allows no comma after the last record.
        out += i + 1 < records.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}

}  // namespace draft

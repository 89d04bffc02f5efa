/*
 * Works out whether a block can be crossed, how exact its jumps must be and which leaves can be
 * collected. The block's objects become platforms, hazards and leaves; each platform face is cut
 * into stretches where the hero can stand; then a jump is simulated from every sample of every
 * stretch at each of sixteen press strengths. The search for a way through reads only these stored
 * outcomes, so it can be repeated cheaply for one take-off width after another. These steps must
 * run in this order, since each uses the lists filled by the one before.
 */
#include "game/level/JumpModel.h"

#include <algorithm>
#include <cmath>

#include "game/level/Blocks.h"
#include "game/core/Globals.h"

namespace game {

namespace {

constexpr float kR = JumpModel::kHeroRadius;
// Room kept between the hero and a saw or a hanging bat.
constexpr float kHazardMargin = 2.f;
constexpr int kPresses = 16;
constexpr float kDt = 1.f / 150.f;
// A jump still in the air after this many seconds counts as one that lands nowhere.
constexpr float kMaxFlight = 2.f;
// The widths a block may ask of the player, widest first.
constexpr float kWindows[] = {60.f, 45.f, 36.f, 30.f, 24.f, 18.f, 15.f, 12.f, 9.f, 6.f, 3.f, 0.f};

// y grows upward, so y0 is the bottom and y1 the top. Each pair must be in rising order, because
// hits() clamps between them.
struct Rect {
    float x0, x1, y0, y1;
};

struct Shape {
    bool circle = false;
    float cx = 0.f, cy = 0.f, r = 0.f;
    Rect rect{};
    float xMin() const { return circle ? cx - r : rect.x0; }
    float xMax() const { return circle ? cx + r : rect.x1; }
};

// For a rectangle the distance is taken from its point nearest to the centre, which is the centre
// itself when that lies inside. Touching is not a hit: radii 10 and 25 hit at 34 units between
// centres but not at 35. This lets the hero rest on a top without colliding with it.
bool hits(float x, float y, float radius, const Shape& s) {
    if (s.circle) {
        float dx = x - s.cx, dy = y - s.cy, rr = radius + s.r;
        return dx * dx + dy * dy < rr * rr;
    }
    float qx = std::clamp(x, s.rect.x0, s.rect.x1), qy = std::clamp(y, s.rect.y0, s.rect.y1);
    float dx = x - qx, dy = y - qy;
    return dx * dx + dy * dy < radius * radius;
}

struct Platform {
    float l = 0.f, r = 0.f;  // the face the hero can stand on, narrowest variant
    Rect body{};             // what the hero bumps into, widest and deepest variant
    float top = 0.f;
    bool floating = false;
    std::vector<int> segments;
};

// One unbroken stretch of a platform where the hero can stand. reached has one flag per sample, at
// k - k0: with k0 = 4 and k1 = 6 there are three.
struct Segment {
    int platform = 0;
    int k0 = 0, k1 = 0;  // take-off samples, x = k × kStep, inclusive
    std::vector<char> reached;
    int count() const { return k1 - k0 + 1; }
};

// Where one simulated jump ended; seg stays -1 when it did not land. The leaves it touched are the
// entries from leafBegin up to, but not including, leafEnd.
struct Outcome {
    int seg = -1;
    int k = 0;
    int leafBegin = 0, leafEnd = 0;  // into the touched-leaf list
};

int sampleOf(float x) { return static_cast<int>(std::lround(x / JumpModel::kStep)); }
float xOf(int k) { return static_cast<float>(k) * JumpModel::kStep; }

// Dividing by one less than the count puts both ends on the scale: press 0 is kPressMin and press
// 15 is kPressMax.
float pressOf(int i) {
    return JumpModel::kPressMin + (JumpModel::kPressMax - JumpModel::kPressMin) * static_cast<float>(i) /
                                      static_cast<float>(kPresses - 1);
}

class Analysis {
public:
    explicit Analysis(const BlockRecord& record) : record_(record) {}

    JumpModel::Result run() {
        JumpModel::Result result;
        result.leafReachable.assign(record_.size(), false);
        collect();
        result.rightEdge = rightEdge_;
        // With neither a road nor a road rock reaching past x = 0 there is no end to aim for, so
        // no leaf is marked reachable and no window is set.
        if (endPlatform_ < 0) return result;
        split();
        simulate();
        // The widths fall, so the first one that succeeds is the answer: if 60, 45 and 36 fail and
        // 30 succeeds, the window is 30. A wider demand allows fewer jumps.
        for (float w : kWindows) {
            float furthest = 0.f;
            std::vector<char> leaves;
            if (reach(w, furthest, leaves)) {
                result.crossable = true;
                result.window = w;
                break;
            }
            result.furthest = std::max(result.furthest, furthest);
        }
        // Which leaves a way of any margin collects.
        float furthest = 0.f;
        std::vector<char> leaves;
        // Searched again at width 0 because the loop may have stopped at a wide window, where
        // leaves that need a tighter jump are not yet counted.
        reach(0.f, furthest, leaves);
        if (!result.crossable) result.furthest = furthest;
        for (size_t i = 0; i < leaves.size(); ++i)
            if (leaves[i]) result.leafReachable[static_cast<size_t>(leafObject_[i])] = true;
        return result;
    }

private:
    void addPlatform(float l, float r, Rect body, float top, bool floating) {
        Platform p;
        p.l = l;
        p.r = r;
        p.body = body;
        p.top = top;
        p.floating = floating;
        platforms_.push_back(p);
    }

    // The order of platforms matters: number 0 is the end of the block before, where reach()
    // starts, and a road, if there is one, is number 1. Types 10 and 11 have no branch here, so
    // they do not stop a jump in this model.
    void collect() {
        const float cell = Globals::_CELL_SIZE_;
        const float road = JumpModel::kRoadTop;
        // The end of the block before: a rock at road height the hero can stand anywhere on.
        addPlatform(-JumpModel::kHandOver, 0.f, Rect{-200.f, 0.f, road - 30.f, road}, road, false);
        if (record_.s) {
            float len = static_cast<float>(*record_.s) * cell;
            addPlatform(0.f, len, Rect{0.f, len, road - 30.f, road}, road, false);
            endPlatform_ = 1;
            rightEdge_ = len;
        }
        float endEdge = -1.f;
        int endRock = -1;
        for (size_t i = 0; i < record_.size(); ++i) {
            int t = record_.t[i];
            float x = record_.x[i], y = record_.y[i];
            bool variant = record_.a[i] == 2;
            if (t >= 1 && t <= 5) {
                JumpModel::RockSize rs = JumpModel::rockSize(t);
                // The face takes the narrowest width and the body the widest, so the result holds
                // for each variant of the rock. A type 5 rock at x = 100 can be stood on from
                // 70.25 to 129.75 but is bumped into from 63.375 to 136.625. Its y is the top, and
                // the body hangs below it.
                addPlatform(x - rs.minWidth / 2, x + rs.minWidth / 2,
                            Rect{x - rs.maxWidth / 2, x + rs.maxWidth / 2, y - rs.maxDepth, y}, y, variant);
                if (Blocks::isRoadRock(t) && x + rs.minWidth / 2 > endEdge) {
                    endEdge = x + rs.minWidth / 2;
                    endRock = static_cast<int>(platforms_.size()) - 1;
                }
            } else if (t == 6) {
                Shape s;
                s.circle = true;
                s.cx = x;
                s.cy = y;
                s.r = 25.f;
                hazards_.push_back(s);
            } else if (t == 7) {
                Shape s;
                s.rect = Rect{x - 35.75f, x + 35.25f, y - 5.f, y + 5.25f};
                hazards_.push_back(s);
            } else if (t == 8) {
                Shape s;
                s.rect = Rect{x - 10.9f, x + 10.9f, y - 8.f, y + 7.25f};
                leaves_.push_back(s);
                leafObject_.push_back(static_cast<int>(i));
            } else if (t == 9 && !variant) {
                // A bat that hangs still; one that flies is passed by timing.
                Shape s;
                s.rect = Rect{x - 17.f, x + 17.25f, y - 3.9f, y + 3.9f};
                hazards_.push_back(s);
            }
        }
        // A placed road rock that reaches past the leftmost point marks the end (as the builder
        // does), in place of the road.
        if (endRock >= 0 && endEdge > 0.f) {
            // Only the goal and the right edge move to the rock; the road stays in the list and
            // can still be run on.
            endPlatform_ = endRock;
            rightEdge_ = endEdge;
        }
    }

    bool standingBlocked(int self, float x) const {
        const Platform& p = platforms_[static_cast<size_t>(self)];
        float y = p.top + kR;
        for (const Shape& h : hazards_)
            if (hits(x, y, kR + kHazardMargin, h)) return true;
        for (size_t i = 0; i < platforms_.size(); ++i) {
            if (static_cast<int>(i) == self) continue;
            Shape s;
            s.rect = platforms_[i].body;
            // The hero's centre is exactly kR above a neighbour of equal height. Taking half a
            // unit off the radius lets neighbours up to 0.5 higher pass as level ground, the same
            // tolerance reach() uses for seams.
            if (hits(x, y, kR - 0.5f, s)) return true;
        }
        return false;
    }

    // Cuts every face into the stretches where the hero can stand.
    void split() {
        for (size_t pi = 0; pi < platforms_.size(); ++pi) {
            Platform& p = platforms_[pi];
            // The small tolerance keeps a sample that lies right on an edge from being lost to
            // float rounding.
            int k0 = static_cast<int>(std::ceil(p.l / JumpModel::kStep - 1e-4f));
            int k1 = static_cast<int>(std::floor(p.r / JumpModel::kStep + 1e-4f));
            int start = -1;
            // Runs one sample past the face, where free is false, to close a stretch that lasts to
            // the edge. Samples 10 to 14 with 12 blocked give 10 to 11 and 13 to 14. Stretches are
            // added from left to right, which reach() relies on to find the rightmost.
            for (int k = k0; k <= k1 + 1; ++k) {
                bool free = k <= k1 && !standingBlocked(static_cast<int>(pi), xOf(k));
                if (free && start < 0) start = k;
                if (!free && start >= 0) {
                    Segment s;
                    s.platform = static_cast<int>(pi);
                    s.k0 = start;
                    s.k1 = k - 1;
                    s.reached.assign(static_cast<size_t>(s.count()), 0);
                    p.segments.push_back(static_cast<int>(segments_.size()));
                    segments_.push_back(std::move(s));
                    start = -1;
                }
            }
        }
    }

    int segmentAt(int platform, int k) const {
        for (int si : platforms_[static_cast<size_t>(platform)].segments) {
            const Segment& s = segments_[static_cast<size_t>(si)];
            if (k >= s.k0 && k <= s.k1) return si;
        }
        return -1;
    }

    // One jump from sample k of segment seg with press i: where it lands, or nowhere.
    Outcome fly(int seg, int k, int press) {
        Outcome out;
        out.leafBegin = out.leafEnd = static_cast<int>(touched_.size());
        const Segment& s = segments_[static_cast<size_t>(seg)];
        const Platform& from = platforms_[static_cast<size_t>(s.platform)];
        const float p = pressOf(press);
        // The press scales both parts of the speed, so a stronger one carries the hero higher and
        // further at once.
        const float vx = JumpModel::kJumpX * p, vy = JumpModel::kJumpY * p, g = JumpModel::kGravity;
        const float x0 = xOf(k), y0 = from.top + kR;
        const float reachX = x0 + vx * kMaxFlight + kR + 40.f;
        // Only things the flight could meet are kept, to shorten the test at each time step. The
        // first number is the kind: 0 hazard, 1 leaf, 2 platform. Hazards go in first, so a step
        // that meets a hazard ends the jump before a leaf or a landing can count.
        near_.clear();
        for (size_t i = 0; i < hazards_.size(); ++i)
            if (hazards_[i].xMax() > x0 - 45.f && hazards_[i].xMin() < reachX)
                near_.push_back({0, static_cast<int>(i)});
        for (size_t i = 0; i < leaves_.size(); ++i)
            if (leaves_[i].xMax() > x0 - 30.f && leaves_[i].xMin() < reachX)
                near_.push_back({1, static_cast<int>(i)});
        for (size_t i = 0; i < platforms_.size(); ++i)
            if (platforms_[i].body.x1 > x0 - 30.f && platforms_[i].body.x0 < reachX)
                near_.push_back({2, static_cast<int>(i)});

        for (float t = kDt; t <= kMaxFlight; t += kDt) {
            const float x = x0 + vx * t, y = y0 + vy * t - 0.5f * g * t * t, vNow = vy - g * t;
            // The whole hero is below the bottom of the screen: the jump ended in a hole.
            if (y < -kR) return out;
            for (const auto& [kind, i] : near_) {
                if (kind == 0) {
                    if (hits(x, y, kR + kHazardMargin, hazards_[static_cast<size_t>(i)])) return out;
                } else if (kind == 1) {
                    // The search starts at this jump's own first entry, so a leaf is listed once
                    // per jump even if an earlier jump touched it too.
                    if (hits(x, y, kR, leaves_[static_cast<size_t>(i)]) &&
                        std::find(touched_.begin() + out.leafBegin, touched_.end(), i) == touched_.end())
                        touched_.push_back(i);
                } else {
                    const Platform& q = platforms_[static_cast<size_t>(i)];
                    Shape body;
                    body.rect = q.body;
                    if (!hits(x, y, kR, body)) continue;
                    if (i == s.platform && vNow > 0.f) continue;  // leaving its own top
                    // A landing needs the hero to be falling, with the centre no more than 1 unit
                    // below the top and at least 1 unit inside both ends of the face. A face from
                    // 70.25 to 129.75 takes landings from 71.25 to 128.75; other contacts end the
                    // jump.
                    if (vNow <= 0.f && y >= q.top - 1.f && x >= q.l + 1.f && x <= q.r - 1.f) {
                        int landSeg = segmentAt(i, sampleOf(x));
                        if (landSeg < 0) return out;  // beside a saw, or under a rock
                        out.seg = landSeg;
                        out.k = sampleOf(x);
                        out.leafEnd = static_cast<int>(touched_.size());
                        return out;
                    }
                    return out;  // against a side, a corner or an underside
                }
            }
        }
        return out;
    }

    void simulate() {
        outcomes_.resize(segments_.size());
        for (size_t si = 0; si < segments_.size(); ++si) {
            Segment& s = segments_[si];
            // One row per press, one column per sample. In a stretch of 5 samples, press 2 at
            // offset 3 is entry 2 * 5 + 3 = 13; reach() uses the same formula.
            outcomes_[si].resize(static_cast<size_t>(kPresses * s.count()));
            for (int p = 0; p < kPresses; ++p)
                for (int k = s.k0; k <= s.k1; ++k) {
                    Outcome o = fly(static_cast<int>(si), k, p);
                    // Leaves touched on a jump that does not land are taken off again, so the list
                    // holds only those of landed jumps, and their stored ranges stay true.
                    if (o.seg < 0) touched_.resize(static_cast<size_t>(o.leafBegin));
                    outcomes_[si][static_cast<size_t>(p * s.count() + (k - s.k0))] = o;
                }
        }
    }

    // Whether the end rock can be reached when every jump on the way must allow a take-off
    // window of at least w units.
    bool reach(float w, float& furthest, std::vector<char>& leaves) {
        // Marks from an earlier width are wiped, since they may rest on jumps this width does not
        // allow.
        for (Segment& s : segments_) std::fill(s.reached.begin(), s.reached.end(), 0);
        leaves.assign(leaves_.size(), 0);
        // The hero may arrive from the block before at any point of its last stretch, so all of it
        // counts as reached.
        for (int si : platforms_[0].segments)
            std::fill(segments_[si].reached.begin(), segments_[si].reached.end(), 1);
        const int stay = static_cast<int>(JumpModel::kFloatingStay / JumpModel::kStep);
        std::vector<char> allowed;
        bool changed = true;
        // A mark can open new jumps from stretches already handled, also from ones further left,
        // so passes repeat until one adds nothing. Marks are only set, never removed, so this
        // ends.
        while (changed) {
            changed = false;
            for (size_t si = 0; si < segments_.size(); ++si) {
                Segment& s = segments_[si];
                const Platform& plat = platforms_[static_cast<size_t>(s.platform)];
                const int n = s.count();
                allowed.assign(static_cast<size_t>(n), 0);
                bool any = false;
                for (int j = 0; j < n; ++j) {
                    if (!s.reached[static_cast<size_t>(j)]) continue;
                    // The hero only rolls right. With 20 samples, a landing on sample 4 and a stay
                    // of 6 samples, a floating rock allows take-off from 4 to 10, a fixed one from
                    // 4 to 19.
                    int until = plat.floating ? std::min(n - 1, j + stay) : n - 1;
                    for (int q = j; q <= until; ++q) allowed[static_cast<size_t>(q)] = 1;
                    any = true;
                }
                if (!any) continue;
                for (int j = 0; j < n; ++j)
                    if (s.reached[static_cast<size_t>(j)]) furthest = std::max(furthest, xOf(s.k0 + j));
                // Rolling on across a seam to a rock of the same height.
                if (allowed[static_cast<size_t>(n - 1)]) {
                    for (size_t ti = 0; ti < segments_.size(); ++ti) {
                        Segment& t = segments_[ti];
                        const Platform& tp = platforms_[static_cast<size_t>(t.platform)];
                        if (ti == si || std::fabs(tp.top - plat.top) > 0.5f) continue;
                        // Touching, overlapping or across a seam narrower than the hero.
                        float gap = xOf(t.k0) - xOf(s.k1);
                        if (gap > 15.f || t.k1 <= s.k1) continue;
                        // The hero enters at the sample level with the edge being left, or at the
                        // first one if the next stretch begins later. Leaving at 50, a stretch
                        // from 47 is entered at offset 3 and one from 52 at offset 0. The test
                        // above makes sure that the offset lies inside the stretch.
                        char& mark = t.reached[static_cast<size_t>(std::max(0, s.k1 - t.k0))];
                        if (!mark) {
                            mark = 1;
                            changed = true;
                        }
                    }
                }
                // For a fixed press, looks for runs of neighbouring take-off samples that land on
                // the same stretch; the length of a run is the room the player has for that jump.
                // The extra turn at j = n closes the last run.
                for (int p = 0; p < kPresses; ++p) {
                    int runStart = -1, runTarget = -1;
                    for (int j = 0; j <= n; ++j) {
                        const Outcome* o = j < n ? &outcomes_[si][static_cast<size_t>(p * n + j)] : nullptr;
                        int target = (o && allowed[static_cast<size_t>(j)]) ? o->seg : -1;
                        if (target == runTarget && target >= 0) continue;
                        // The width is measured from the first to the last sample: five samples
                        // span four steps, and a single sample has width 0, which passes only when
                        // w is 0.
                        if (runTarget >= 0 &&
                            static_cast<float>(j - 1 - runStart) * JumpModel::kStep >= w - 1e-3f) {
                            // Every landing of an accepted run is marked, as the player may take
                            // off anywhere in it. Marks set on the stretch in hand are followed up
                            // in the next pass.
                            for (int q = runStart; q < j; ++q) {
                                const Outcome& r = outcomes_[si][static_cast<size_t>(p * n + q)];
                                Segment& t = segments_[static_cast<size_t>(r.seg)];
                                char& mark = t.reached[static_cast<size_t>(r.k - t.k0)];
                                if (!mark) {
                                    mark = 1;
                                    changed = true;
                                }
                                for (int li = r.leafBegin; li < r.leafEnd; ++li)
                                    leaves[static_cast<size_t>(touched_[static_cast<size_t>(li)])] = 1;
                            }
                        }
                        runStart = j;
                        runTarget = target;
                    }
                }
                // Leaves picked up by simply rolling along.
                for (int j = 0; j < n; ++j) {
                    if (!allowed[static_cast<size_t>(j)]) continue;
                    for (size_t li = 0; li < leaves_.size(); ++li)
                        if (hits(xOf(s.k0 + j), plat.top + kR, kR, leaves_[li])) leaves[li] = 1;
                }
            }
        }
        const Platform& end = platforms_[static_cast<size_t>(endPlatform_)];
        if (end.segments.empty()) return false;
        const Segment& last = segments_[static_cast<size_t>(end.segments.back())];
        // The next block assumes that the hero can stand anywhere in the last kHandOver units.
        // Since the hero only rolls right, the end must be reached at or before the start of that
        // part, or at the first sample of the last stretch if that begins later.
        const float limit = std::max(xOf(last.k0), end.r - JumpModel::kHandOver);
        for (int j = 0; j < last.count(); ++j)
            if (last.reached[static_cast<size_t>(j)] && xOf(last.k0 + j) <= limit + 1e-3f) return true;
        return false;
    }

    const BlockRecord& record_;
    std::vector<Platform> platforms_;
    std::vector<Segment> segments_;
    std::vector<Shape> hazards_, leaves_;
    // The object number in the record for each entry of leaves_, used to report leaves by object.
    std::vector<int> leafObject_;
    std::vector<std::vector<Outcome>> outcomes_;
    // Leaves of all landed jumps in one list. Outcomes refer to it by index, so they stay valid
    // when it grows.
    std::vector<int> touched_;
    std::vector<std::pair<int, int>> near_;
    int endPlatform_ = -1;
    float rightEdge_ = 0.f;
};

}  // namespace

JumpModel::RockSize JumpModel::rockSize(int type) {
    switch (type) {
        case 1:
            return {50.25f, 55.25f, 70.2f};
        case 2:
            return {55.25f, 55.5f, 21.7f};
        case 3:
            return {75.75f, 76.f, 29.f};
        case 4:
            return {93.5f, 94.f, 33.5f};
        case 5:
            return {59.5f, 73.25f, 77.f};
        default:
            return {0.f, 0.f, 0.f};
    }
}

// The height gained is vy * vy / (2 * g), so half the press gives a quarter of the height.
float JumpModel::apex(float press) {
    float vy = kJumpY * press;
    return vy * vy / (2.f * kGravity);
}

// Time in the air, 2 * vy / g, times the forward speed, for a landing at the take-off height.
// Twice the press goes four times as far.
float JumpModel::range(float press) { return 2.f * kJumpX * press * kJumpY * press / kGravity; }

JumpModel::Result JumpModel::analyse(const BlockRecord& record) { return Analysis(record).run(); }

}  // namespace game

#include "autoplay/Planner.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace autoplay {

namespace {
constexpr float kNone = -std::numeric_limits<float>::infinity();
constexpr float kPressMin = 0.125f, kPressMax = 0.2f;
// Frames of waiting tried before the first jump, and after a landing.
constexpr int kRootWait = 120;
constexpr int kSubWait = 72;
constexpr int kMaxFlight = 110;
// Frames after a landing in which the hero must be able to jump for it to count as footing.
constexpr int kFooting = 5;
// How far below a rock's top edge the hero's lowest point may sink and still stand on it.
constexpr float kTopDepth = 8.f;
// Landings looked at one jump further.
constexpr int kDeep = 6;
// At most this many landings are looked at a jump further.
constexpr int kMaxDeep = 24;
// Places one jump on kept for a second look, over all the landings of a plan (a landing whose
// places do not fit is searched again instead).
constexpr size_t kKeptChildren = 2048;
// Places one jump on that are tested for a way on, best first.
constexpr int kChildChecks = 12;
// How long a place must hold for standing there to count as a way on.
constexpr int kStayFrames = 200;
// How many jumps further a place one jump on must still lead.
constexpr int kLeadDepth = 1;
// Model frames a plan may spend before it takes the best way found so far; the look a jump
// further stops where it is once the plan is past them, so no plan runs much beyond. (The plans
// that ran far past this were mostly ones whose landings led nowhere; at half of it, whole
// games are lost.)
constexpr int kBudget = 60000;
// Ways on counted from a landing, and what each after the first adds to its worth.
constexpr int kWays = 3;
constexpr float kWayBonus = 1.5f;
// Extra room from dangers kept by the jumps after the first.
constexpr float kLaterMargin = 3.f;
// Hold lengths in frames: a tap (the shortest jump) and each longer press up to the longest.
constexpr int kHolds[] = {1, 8, 9, 10, 11, 12};
constexpr int kSubHolds[] = {1, 9, 12};

float pressOf(int frames, float dt) {
    return std::clamp(static_cast<float>(frames) * dt, kPressMin, kPressMax);
}

// Release frames tried, counted from the first frame a jump is possible: every frame soon,
// sparser later.
bool rootRelease(int w) { return w < 20 || (w < 44 && w % 2 == 0) || w % 5 == 0; }
bool subRelease(int w) { return w < 6 || (w < 14 && w % 2 == 0) || w % 5 == 0; }

// A hero at rest on ground that is not about to drop away.
bool settled(const PlanWorld& world, const PlanWorld::State& st) {
    if (st.dead || st.mode != Situation::Mode::Idle || std::fabs(st.vel.y * 30.f) > 40.f) return false;
    const float hx = st.pos.x * 30.f;
    for (int i = 0; i < st.movingCount; ++i) {
        const PlanWorld::MovingRock& m = st.moving[static_cast<size_t>(i)];
        const Situation::Rock& r = world.rock(m.body);
        if ((m.falling || m.fallIn >= 0.f) && !m.gone && std::fabs(r.x - hx) < r.width * 0.5f + 20.f)
            return false;
    }
    return true;
}
}  // namespace

static_assert(Planner::kMostLooked == kMaxDeep, "a kept search for each landing looked at");
static_assert(Planner::kMostCheckFrames == kRootWait + 1 + kMaxFlight + kFooting,
              "a check waits at most as long as a plan does, then runs one flight and its footing");

Planner::Planner() {
    // Room for the largest search up front, so a plan allocates nothing.
    rollout_.reserve(kRootWait);
    subRollout_.reserve(kSubWait);
    outcomes_.reserve(kRootWait * std::size(kHolds));
    sorted_.reserve(kRootWait * std::size(kHolds));
    order_.reserve(kRootWait * std::size(kHolds));
    children_.reserve(1 + kSubWait * std::size(kSubHolds));
    looked_.reserve(kMaxDeep);
    keptSteps_.reserve(kMaxDeep * (kSubWait + kSubWait * std::size(kSubHolds)));
}

void Planner::sortByValue(const std::vector<Outcome>& v) {
    // The places are sorted by their indices, not moved about: the order is the one sorting
    // the outcomes themselves would give (the same steps on the same comparisons).
    order_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), [&v](int a, int b) {
        return v[static_cast<size_t>(a)].value > v[static_cast<size_t>(b)].value;
    });
}

void Planner::rollout(const State& st, int n, std::vector<State>& out) {
    out.clear();
    State s = st;
    for (int i = 0; i < n; ++i) {
        world_.frame(s, 0.f);
        tick();
        out.push_back(s);
        if (s.dead) break;
    }
}

Planner::Outcome Planner::flight(const State& before, const State* after, float press) {
    Outcome o;
    o.press = press;
    State& st = o.end;
    // The frame of the release is the frame without it and then the jump, unless the long-idle
    // hop was due in it (its second push comes after the release and only without a jump).
    if (after && after->hopIn < 0.f && before.hopIn < 0.f) {
        st = *after;
        if (world_.canJump(st)) world_.jump(st, press);
    } else {
        st = before;
        world_.frame(st, press);
    }
    tick();
    if (st.dead || st.mode != Situation::Mode::Jump) return o;
    for (int i = 0; i < kMaxFlight && st.mode != Situation::Mode::Idle; ++i) {
        world_.frame(st, 0.f);
        tick();
        if (st.dead) return o;
    }
    if (st.mode != Situation::Mode::Idle) return o;
    // A landing is footing only if the hero could jump off it for a while: grazing a rock's
    // corner also begins a contact while falling, and the hero slides off into the gap.
    State peek = st;
    int footing = 0;
    for (int i = 0; i < kFooting; ++i) {
        world_.frame(peek, 0.f);
        tick();
        if (world_.canJump(peek)) ++footing;
    }
    // And only on a top: a hero hanging on a rock's side slides off it.
    const bool onTop =
        peek.landedOn < 0 || peek.heroY() <= world_.rockTop(peek, st.landedOn) - world_.radius() + kTopDepth;
    o.alive = footing >= kFooting - 1 && onTop;
    return o;
}

float Planner::value(const State& st) const {
    const float energy = (st.energy - root_.energy) / 4.f;
    const float ground = (st.progress() - root_.progress()) / 100.f;
    return leafWeight_ * energy + ground - 2.f * static_cast<float>(st.creatures) -
           0.03f * static_cast<float>(st.closeCalls);
}

void Planner::searchChildren(const Outcome& o, int pressAfter, Kept& kept) {
    // The places one jump on, kept in the order they were found with the frames each took, for
    // a second look at this landing to go over without running them again.
    kept = Kept{};
    kept.firstStep = static_cast<int>(keptSteps_.size());
    const int start = frames_;
    rollout(o.end, kSubWait, subRollout_);
    kept.rolloutFrames = frames_ - start;
    children_.clear();
    if (static_cast<int>(subRollout_.size()) == kSubWait && !subRollout_.back().dead) {
        Outcome wait;
        wait.alive = true;
        wait.end = subRollout_.back();
        wait.releaseAt = pressAfter;
        wait.value = value(wait.end) - 0.3f;
        children_.push_back(wait);
        kept.wait = true;
    }
    const float dt = 1.f / 60.f;
    int first = -1;
    bool cut = false;
    for (int w = 0; w < static_cast<int>(subRollout_.size()); ++w) {
        if (!world_.canJump(subRollout_[static_cast<size_t>(w)])) continue;
        if (first < 0) first = w;
        if (!subRelease(w - first)) continue;
        if (frames_ > cap_) {
            cut = true;
            break;
        }
        keptSteps_.push_back(KeptStep{-1, -1});
        const State& before = w == 0 ? o.end : subRollout_[static_cast<size_t>(w - 1)];
        const State& after = subRollout_[static_cast<size_t>(w)];
        for (int hold : kSubHolds) {
            if (before.frame - hold <= pressAfter) continue;
            const int from = frames_;
            Outcome child = flight(before, &after, pressOf(hold, dt));
            KeptStep step{frames_ - from, -1};
            if (child.alive) {
                child.releaseAt = before.frame;
                child.value = value(child.end);
                step.child = static_cast<int>(children_.size());
                children_.push_back(child);
            }
            keptSteps_.push_back(step);
        }
    }
    kept.steps = static_cast<int>(keptSteps_.size()) - kept.firstStep;
    // Only a search that ran to its end is kept (one cut short by the budget is run again).
    kept.complete = !cut && keptChildren_.size() + children_.size() <= keptChildren_.capacity();
    if (!kept.complete) {
        keptSteps_.resize(static_cast<size_t>(kept.firstStep));
        return;
    }
    kept.firstChild = static_cast<int>(keptChildren_.size());
    for (KeptStep* step = &keptSteps_[static_cast<size_t>(kept.firstStep)]; step != keptSteps_.data() + keptSteps_.size(); ++step)
        if (step->child >= 0) step->child += kept.firstChild;
    keptChildren_.insert(keptChildren_.end(), children_.begin(), children_.end());
}

float Planner::lookAhead(const Outcome& o, int pressAfter, int slot) {
    // The further ahead, the less exact the model: later jumps keep more room from dangers.
    world_.setMargins(margin_ + kLaterMargin, margin_ + kLaterMargin + 4.f);
    const float v = lookAheadWithin(o, pressAfter, slot);
    world_.setMargins(margin_, margin_ + 4.f);
    return v;
}

void Planner::replay(const Kept& kept) {
    // The same frames are counted as the search they stand for ran, so the plan's budget and
    // its slices fall where they would.
    for (int k = 0; k < kept.rolloutFrames; ++k) tick();
    children_.clear();
    if (kept.wait) children_.push_back(keptChildren_[static_cast<size_t>(kept.firstChild)]);
    for (int e = kept.firstStep; e < kept.firstStep + kept.steps; ++e) {
        const KeptStep& step = keptSteps_[static_cast<size_t>(e)];
        if (step.frames < 0) {
            if (frames_ > cap_) break;
            continue;
        }
        for (int k = 0; k < step.frames; ++k) tick();
        if (step.child >= 0) children_.push_back(keptChildren_[static_cast<size_t>(step.child)]);
    }
}

float Planner::lookAheadWithin(const Outcome& o, int pressAfter, int slot) {
    Kept& kept = kept_[static_cast<size_t>(slot)];
    if (kept.complete) {
        replay(kept);
    } else {
        searchChildren(o, pressAfter, kept);
    }
    // The best place one jump on that is not itself a dead end.
    sortByValue(children_);
    // A landing from which several ways lead on is worth more than one with a single narrow
    // way: the world the model does not yet see (blocks still to be laid out) may close it.
    const int n = std::min(static_cast<int>(children_.size()), kChildChecks);
    float best = kNone;
    int ways = 0;
    for (int i = 0; i < n && ways < kWays && frames_ <= cap_; ++i) {
        const Outcome& c = children_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
        if (ways > 0 && std::abs(c.releaseAt - lastChild_.releaseAt) < 3 && c.press == lastChild_.press)
            continue;
        if (!leadsOn(c, leadDepth_)) continue;
        if (ways++ == 0) {
            lastChild_ = c;
            best = c.value;
        }
    }
    return best == kNone ? kNone : best + kWayBonus * static_cast<float>(ways - 1);
}

bool Planner::leadsOn(const Outcome& c, int depth) {
    // Some jump from here lands (and, deeper, leads on again), or it is safe to stay a while.
    // Jumps are tried as the stay is run, so a way on found early costs only those frames.
    const float dt = 1.f / 60.f;
    static constexpr int kLastHolds[] = {1, 12};
    const int step = depth > 0 ? 3 : 5;
    State st = c.end, before = c.end;
    for (int w = 0; w < kStayFrames; ++w) {
        if (frames_ > cap_) return false;
        // The state before a frame is kept only where a jump may be tried from it.
        const bool tries = w < kStayFrames - 30 && w % step == 0;
        if (tries) before = st;
        world_.frame(st, 0.f);
        tick();
        if (st.dead) return false;
        if (!tries || !world_.canJump(st)) continue;
        auto tryHold = [&](int hold) {
            if (before.frame - hold <= c.releaseAt) return false;
            Outcome f = flight(before, &st, pressOf(hold, dt));
            if (!f.alive) return false;
            if (depth == 0) return true;
            f.releaseAt = before.frame;
            return leadsOn(f, depth - 1);
        };
        if (depth > 0) {
            for (int hold : kSubHolds)
                if (tryHold(hold)) return true;
        } else {
            for (int hold : kLastHolds)
                if (tryHold(hold)) return true;
        }
    }
    return settled(world_, st);
}

Planner::Plan Planner::plan(const Situation& s, int heldFrames, const Settings& settings) {
    frames_ = 0;
    forecast_.build(s, kHorizon);
    margin_ = settings.dangerMargin;
    world_.setMargins(margin_, margin_ + 4.f);
    world_.load(s, forecast_);
    root_ = world_.initial();
    leafWeight_ = 1.f + std::max(0.f, 40.f - s.energy) / 40.f;
    rollout(root_, kRootWait, rollout_);

    outcomes_.clear();
    // (The room for what a look keeps is taken by the first plan, not by the checks' planner.)
    if (keptChildren_.capacity() == 0) keptChildren_.reserve(kKeptChildren);
    for (Kept& k : kept_) k = Kept{};
    keptSteps_.clear();
    keptChildren_.clear();
    const float dt = s.dt;
    int first = -1;
    for (int w = 0; w < static_cast<int>(rollout_.size()); ++w) {
        if (!world_.canJump(rollout_[static_cast<size_t>(w)])) continue;
        if (first < 0) first = w;
        if (!rootRelease(w - first)) continue;
        const State& before = w == 0 ? root_ : rollout_[static_cast<size_t>(w - 1)];
        const State& after = rollout_[static_cast<size_t>(w)];
        auto tryJump = [&](int pressAt, int hold) {
            Outcome o = flight(before, &after, pressOf(hold, dt));
            if (!o.alive) return;
            o.releaseAt = w;
            o.pressAt = pressAt;
            o.value = value(o.end);
            outcomes_.push_back(o);
        };
        if (heldFrames >= 0) {
            tryJump(-heldFrames, heldFrames + w);
        } else {
            for (int hold : kHolds)
                if (w - hold >= settings.earliestPress) tryJump(w - hold, hold);
        }
    }

    Plan plan;
    const bool canWait =
        !rollout_.empty() && static_cast<int>(rollout_.size()) == kRootWait && !rollout_.back().dead;
    if (outcomes_.empty()) {
        plan.found = canWait;
        plan.wait = canWait;
        return plan;
    }
    // The most promising landings, one of each place, are looked at a jump further, until
    // enough of them lead on (the likeliest landings can all be dead ends over a gap).
    sortByValue(outcomes_);
    sorted_.clear();
    for (int i : order_) sorted_.push_back(outcomes_[static_cast<size_t>(i)]);
    outcomes_.swap(sorted_);
    std::vector<int>& looked = looked_;
    looked.clear();
    int best = -1, viable = 0;
    float bestValue = kNone;
    // A plan spread over frames: the game has moved on past a press this early.
    auto tooLate = [this](const Outcome& o) { return floor() > 0 && o.pressAt < floor(); };
    auto judge = [&](int i, int slot) {
        Outcome& o = outcomes_[static_cast<size_t>(i)];
        o.judged = kNone;
        if (tooLate(o)) return;
        float v = lookAhead(o, o.releaseAt, slot);
        if (v == kNone) return;
        o.next = lastChild_.releaseAt;
        o.nextPress = lastChild_.press;
        ++viable;
        // A jump that still works a frame early or late is worth more than one that does not.
        int neighbours = 0;
        for (const Outcome& n : outcomes_)
            if (std::abs(n.releaseAt - o.releaseAt) == 1 && n.press == o.press &&
                n.end.landedOn == o.end.landedOn)
                ++neighbours;
        v += 0.2f * static_cast<float>(neighbours);
        o.judged = v;
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    };
    leadDepth_ = kLeadDepth;
    cap_ = kBudget;
    for (int i = 0; i < static_cast<int>(outcomes_.size()); ++i) {
        if (viable >= kDeep || static_cast<int>(looked.size()) >= kMaxDeep) break;
        // A plan has a budget: past it, the best way found so far is taken.
        if (frames_ > kBudget) break;
        const Outcome& o = outcomes_[static_cast<size_t>(i)];
        bool same = false;
        for (int j : looked) {
            const Outcome& d = outcomes_[static_cast<size_t>(j)];
            same = same || (d.end.landedOn == o.end.landedOn && d.end.leaves == o.end.leaves &&
                            std::fabs(d.end.progress() - o.end.progress()) < 12.f &&
                            std::abs(d.end.frame - o.end.frame) < 8);
        }
        if (same) continue;
        looked.push_back(i);
        judge(i, static_cast<int>(looked.size()) - 1);
    }
    // Nothing leads on that far: a shorter look still tells a way on from a dead end (the
    // sparser far search can miss the narrow windows of a later jump).
    cap_ = kBudget + kBudget / 2;
    for (leadDepth_ = kLeadDepth - 1; best < 0 && leadDepth_ >= 0; --leadDepth_)
        for (size_t k = 0; k < looked.size(); ++k)
            if (frames_ < cap_) judge(looked[k], static_cast<int>(k));
    // While a plan spread over frames ran, the game went on: the best way whose press can still
    // be made.
    if (best >= 0 && tooLate(outcomes_[static_cast<size_t>(best)])) {
        best = -1;
        bestValue = kNone;
        for (int i : looked) {
            const Outcome& o = outcomes_[static_cast<size_t>(i)];
            if (o.judged != kNone && !tooLate(o) && o.judged > bestValue) {
                bestValue = o.judged;
                best = i;
            }
        }
    }
    if (best < 0) {
        // No landing leads anywhere: wait if that is safe, else take the best landing there is.
        if (canWait) {
            plan.found = true;
            plan.wait = true;
            return plan;
        }
        // No landing was found to lead on: the best single jump there is that can still be made.
        for (int i = 0; i < static_cast<int>(outcomes_.size()) && best < 0; ++i)
            if (!tooLate(outcomes_[static_cast<size_t>(i)])) best = i;
        if (best < 0) return plan;
    }
    const Outcome& o = outcomes_[static_cast<size_t>(best)];
    plan.found = true;
    plan.pressAt = o.pressAt;
    plan.releaseAt = o.releaseAt;
    plan.press = o.press;
    plan.landsAt = o.end.frame;
    plan.nextRelease = o.next;
    plan.nextPress = o.nextPress;
    if (o.end.landedOn >= 0) {
        const Situation::Rock& r = world_.rock(o.end.landedOn);
        plan.landRock = r.id;
        plan.landOffset = o.end.progress() - r.x;
    }
    return plan;
}

std::vector<std::pair<float, float>> Planner::path(const Situation& s, const Plan& p, int frames) {
    std::vector<std::pair<float, float>> out;
    forecast_.build(s, frames + 2);
    world_.load(s, forecast_);
    State st = world_.initial();
    for (int k = 0; k < frames && !st.dead; ++k) {
        float press = p.found && !p.wait && k == p.releaseAt ? p.press : 0.f;
        if (k == p.nextRelease) press = p.nextPress;
        world_.frame(st, press);
        out.emplace_back(st.heroY(), st.progress());
    }
    return out;
}

bool Planner::check(const Situation& s, const Plan& p, const Settings& settings) {
    frames_ = 0;
    if (!p.found || p.wait || p.releaseAt < 0 || !p.landRock) return false;
    forecast_.build(s, p.landsAt + 12);
    world_.setMargins(settings.dangerMargin, settings.dangerMargin + 4.f);
    world_.load(s, forecast_);
    root_ = world_.initial();
    State st = root_;
    for (int k = 0; k < p.releaseAt; ++k) {
        world_.frame(st, 0.f);
        ++frames_;
        if (st.dead) return false;
    }
    Outcome o = flight(st, nullptr, p.press);
    if (!o.alive || o.end.landedOn < 0) return false;
    // Where it lands, measured from the rock the plan meant (a seam between two abutting rocks
    // may be met on either).
    for (int i = 0; i < world_.rockCount(); ++i) {
        const Situation::Rock& r = world_.rock(i);
        if (r.id == p.landRock)
            return std::fabs(o.end.progress() - r.x - p.landOffset) < 10.f &&
                   std::abs(o.end.frame - p.landsAt) <= 6;
    }
    return false;
}

}  // namespace autoplay

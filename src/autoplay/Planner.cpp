#include "autoplay/Planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {
constexpr float kNone = -std::numeric_limits<float>::infinity();
constexpr float kPressMin = 0.125f, kPressMax = 0.2f;
// Frames of waiting tried before the first jump, and after a landing.
constexpr int kRootWait = 120;
constexpr int kSubWait = 72;
constexpr int kMaxFlight = 110;
constexpr int kSettle = 0;
// Landings looked at one jump further.
constexpr int kDeep = 6;
// At most this many landings are looked at a jump further.
constexpr int kMaxDeep = 40;
// Places one jump on that are tested for a way on, best first.
constexpr int kChildChecks = 12;
// How long a place must hold for standing there to count as a way on.
constexpr int kStayFrames = 100;
// Hold lengths in frames: a tap (the shortest jump) and each longer press up to the longest.
constexpr int kHolds[] = {1, 8, 9, 10, 11, 12};
constexpr int kSubHolds[] = {1, 9, 12};

float pressOf(int frames, float dt) { return std::clamp(static_cast<float>(frames) * dt, kPressMin, kPressMax); }

// Release frames tried at the root: every frame soon, sparser later.
bool rootRelease(int w) { return w < 18 || (w < 42 && w % 2 == 0) || w % 5 == 0; }
bool subRelease(int w) { return (w < 14 && w % 2 == 0) || w % 5 == 0; }

// A hero at rest on ground that is not about to drop away.
bool settled(const PlanWorld& world, const PlanWorld::State& st) {
    if (st.dead || st.mode != Situation::Mode::Idle || std::fabs(st.vel.y * 30.f) > 40.f) return false;
    const float hx = st.pos.x * 30.f;
    for (int i = 0; i < st.movingCount; ++i) {
        const PlanWorld::MovingRock& m = st.moving[static_cast<size_t>(i)];
        const Situation::Rock& r = world.rock(m.body);
        if ((m.falling || m.fallIn >= 0.f) && !m.gone && std::fabs(r.x - hx) < r.width * 0.5f + 20.f) return false;
    }
    return true;
}
}  // namespace

void Planner::rollout(const State& st, int n, std::vector<State>& out) {
    out.clear();
    State s = st;
    world_.restore(s);
    for (int i = 0; i < n; ++i) {
        world_.frame(s, 0.f);
        ++frames_;
        out.push_back(s);
        if (s.dead) break;
    }
}

Planner::Outcome Planner::flight(const State& before, float press) {
    Outcome o;
    o.press = press;
    State& st = o.end;
    st = before;
    world_.restore(st);
    world_.frame(st, press);
    ++frames_;
    if (st.dead || st.mode != Situation::Mode::Jump) return o;
    int settle = -1;
    for (int i = 0; i < kMaxFlight; ++i) {
        world_.frame(st, 0.f);
        ++frames_;
        if (st.dead) return o;
        if (settle < 0 && st.mode == Situation::Mode::Idle) settle = kSettle;
        if (settle >= 0 && settle-- == 0) break;
    }
    o.alive = st.mode == Situation::Mode::Idle;
    return o;
}

float Planner::value(const State& st) const {
    const float energy = (st.energy - root_.energy) / 4.f;
    const float ground = (st.progress() - root_.progress()) / 100.f;
    return leafWeight_ * energy + ground - 2.f * static_cast<float>(st.creatures) -
           0.03f * static_cast<float>(st.closeCalls);
}

float Planner::lookAhead(const Outcome& o, int pressAfter) {
    rollout(o.end, kSubWait, subRollout_);
    children_.clear();
    if (static_cast<int>(subRollout_.size()) == kSubWait && !subRollout_.back().dead) {
        Outcome wait;
        wait.alive = true;
        wait.end = subRollout_.back();
        wait.releaseAt = pressAfter;
        wait.value = value(wait.end) - 0.3f;
        children_.push_back(wait);
    }
    const float dt = 1.f / 60.f;
    for (int w = 0; w < static_cast<int>(subRollout_.size()); ++w) {
        if (!subRelease(w) || !world_.canJump(subRollout_[static_cast<size_t>(w)])) continue;
        const State& before = w == 0 ? o.end : subRollout_[static_cast<size_t>(w - 1)];
        for (int hold : kSubHolds) {
            if (before.frame - hold <= pressAfter) continue;
            Outcome child = flight(before, pressOf(hold, dt));
            if (!child.alive) continue;
            child.releaseAt = before.frame;
            child.value = value(child.end);
            children_.push_back(child);
        }
    }
    // The best place one jump on that is not itself a dead end.
    std::sort(children_.begin(), children_.end(), [](const Outcome& a, const Outcome& b) { return a.value > b.value; });
    const int n = std::min(static_cast<int>(children_.size()), kChildChecks);
    for (int i = 0; i < n; ++i)
        if (leadsOn(children_[static_cast<size_t>(i)])) return children_[static_cast<size_t>(i)].value;
    return kNone;
}

bool Planner::leadsOn(const Outcome& c) {
    // Safe to stay a while, or some jump from here lands.
    rollout(c.end, kStayFrames, stayRollout_);
    if (static_cast<int>(stayRollout_.size()) == kStayFrames && settled(world_, stayRollout_.back())) return true;
    const float dt = 1.f / 60.f;
    for (int w = 0; w < static_cast<int>(stayRollout_.size()) && w < kStayFrames - 30; w += 3) {
        if (!world_.canJump(stayRollout_[static_cast<size_t>(w)])) continue;
        const State& before = w == 0 ? c.end : stayRollout_[static_cast<size_t>(w - 1)];
        for (int hold : kSubHolds) {
            if (before.frame - hold <= c.releaseAt) continue;
            if (flight(before, pressOf(hold, dt)).alive) return true;
        }
    }
    return false;
}

Planner::Plan Planner::plan(const Situation& s, int heldFrames, const Settings& settings) {
    frames_ = 0;
    forecast_.build(s, kHorizon);
    world_.setMargins(settings.dangerMargin, settings.dangerMargin + 4.f);
    world_.load(s, forecast_);
    root_ = world_.initial();
    leafWeight_ = 1.f + std::max(0.f, 40.f - s.energy) / 40.f;
    rollout(root_, kRootWait, rollout_);

    outcomes_.clear();
    const float dt = s.dt;
    for (int w = 0; w < static_cast<int>(rollout_.size()); ++w) {
        if (!rootRelease(w) || !world_.canJump(rollout_[static_cast<size_t>(w)])) continue;
        const State& before = w == 0 ? root_ : rollout_[static_cast<size_t>(w - 1)];
        auto tryJump = [&](int pressAt, int hold) {
            Outcome o = flight(before, pressOf(hold, dt));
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
    const bool canWait = !rollout_.empty() && static_cast<int>(rollout_.size()) == kRootWait && !rollout_.back().dead;
    if (outcomes_.empty()) {
        plan.found = canWait;
        plan.wait = canWait;
        return plan;
    }
    // The most promising landings, one of each place, are looked at a jump further, until
    // enough of them lead on (the likeliest landings can all be dead ends over a gap).
    std::sort(outcomes_.begin(), outcomes_.end(), [](const Outcome& a, const Outcome& b) { return a.value > b.value; });
    std::vector<int> looked;
    int best = -1, viable = 0;
    float bestValue = kNone;
    for (int i = 0; i < static_cast<int>(outcomes_.size()); ++i) {
        if (viable >= kDeep || static_cast<int>(looked.size()) >= kMaxDeep) break;
        Outcome& o = outcomes_[static_cast<size_t>(i)];
        bool same = false;
        for (int j : looked) {
            const Outcome& d = outcomes_[static_cast<size_t>(j)];
            same = same || (d.end.landedOn == o.end.landedOn && d.end.leaves == o.end.leaves &&
                            std::fabs(d.end.progress() - o.end.progress()) < 12.f &&
                            std::abs(d.end.frame - o.end.frame) < 8);
        }
        if (same) continue;
        looked.push_back(i);
        float v = lookAhead(o, o.releaseAt);
        if (v == kNone) continue;
        ++viable;
        // A jump that still works a frame early or late is worth more than one that does not.
        int neighbours = 0;
        for (const Outcome& n : outcomes_)
            if (std::abs(n.releaseAt - o.releaseAt) == 1 && n.press == o.press && n.end.landedOn == o.end.landedOn)
                ++neighbours;
        v += 0.2f * static_cast<float>(neighbours);
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    }
    if (best < 0) {
        // No landing leads anywhere: wait if that is safe, else take the best landing there is.
        if (canWait) {
            plan.found = true;
            plan.wait = true;
            return plan;
        }
        best = 0;
        bestValue = outcomes_[0].value;
        plan.blind = true;
    }
    plan.looked = static_cast<int>(looked.size());
    plan.viable = viable;
    const Outcome& o = outcomes_[static_cast<size_t>(best)];
    plan.found = true;
    plan.pressAt = o.pressAt;
    plan.releaseAt = o.releaseAt;
    plan.press = o.press;
    plan.value = bestValue;
    plan.landsAt = o.end.frame;
    plan.leaves = o.end.leaves;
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
    world_.restore(st);
    for (int k = 0; k < frames && !st.dead; ++k) {
        world_.frame(st, p.found && !p.wait && k == p.releaseAt ? p.press : 0.f);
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
    world_.restore(st);
    for (int k = 0; k < p.releaseAt; ++k) {
        world_.frame(st, 0.f);
        ++frames_;
        if (st.dead) return false;
    }
    Outcome o = flight(st, p.press);
    if (!o.alive || o.end.landedOn < 0) return false;
    const Situation::Rock& r = world_.rock(o.end.landedOn);
    return r.id == p.landRock && std::fabs(o.end.progress() - r.x - p.landOffset) < 10.f &&
           std::abs(o.end.frame - p.landsAt) <= 6;
}

}  // namespace autoplay

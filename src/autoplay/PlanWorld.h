#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "autoplay/HazardForecast.h"
#include "autoplay/Situation.h"

namespace autoplay {

// The player's model of the hero: a copy of the hero's body against the rocks near it, stepped a
// frame at a time by the same rules the game's frame follows (the scroll that pins the hero's x,
// the idle roll limit, the long-idle hop, landing and the jump, floating rocks that fall once
// stood on), with the dangers and leaves of a HazardForecast tested against the hero after each
// step. It never touches the game.
//
// The hero is the only body that moves under physics and every rock is static, so a step is
// Box2D's own step for one dynamic circle against static shapes, done here without a world:
// the same manifolds, the same contact solver with warm starting, the same time of impact
// sub-steps, and no broad-phase, tree or island to keep.
//
// Its positions are in the frame of the rocks: the world does not scroll here, the hero moves
// by what the game would scroll. State is everything a frame changes (the contact impulses the
// next step starts from included), so a plan can go back to any frame and try something else
// from there.
class PlanWorld {
public:
    // Which of a set of things (rocks, dangers) may lie over a stretch of x: each column of x
    // holds a bit for every thing over it, so a frame looks only at the things near the hero,
    // in their order. With more things than the bits hold, every thing is looked at.
    class Columns {
    public:
        Columns() { masks_.reserve(kMost); }
        // Things 0 .. n − 1, thing i over [lo(i), hi(i)]; columns of about width. A thing whose
        // stretch is not finite may be anywhere.
        template <class Lo, class Hi>
        void build(int n, Lo lo, Hi hi, float width);
        // Calls f(i) for each thing that may lie over [lo, hi], lowest i first (a superset of
        // those whose stretch meets it), until f answers true; answers whether one did.
        template <class F>
        bool any(float lo, float hi, F f) const;

    private:
        static constexpr int kMost = 512;
        int column(float x) const;
        int n_ = 0;
        bool all_ = true;
        uint64_t anywhere_ = 0;
        float x0_ = 0.f, inverse_ = 1.f;
        std::vector<uint64_t> masks_;
    };

    static constexpr int kMaxMoving = 8;  // floating or falling rocks followed at once
    static constexpr float kJumpX = 700.f, kJumpY = -3000.f;
    static constexpr float kMaxFallSpeedForJump = 200.f;

    struct MovingRock {
        int body = -1;  // index into the rocks
        float y = 0.f;
        Ease floatEase, fallEase;
        bool floating = false, falling = false, gone = false;
        float fallIn = -1.f;
    };

    // A rock shape the hero touched at the end of a step, with the impulses the next step's
    // solver starts from.
    struct Touch {
        int shape = -1;
        float normalImpulse = 0.f, tangentImpulse = 0.f;
    };
    static constexpr int kMaxTouches = 4;

    struct State {
        b2Vec2 pos{0.f, 0.f}, vel{0.f, 0.f};  // hero body, metres and metres per second
        float angle = 0.f, spin = 0.f;
        bool awake = true;
        Situation::Mode mode = Situation::Mode::Idle;
        float rollBack = 0.f, idleTime = 0.f;
        float hopIn = -1.f;  // the long-idle hop's second push, seconds; negative when none
        float heroX = 0.f;   // the hero's x in the game's content frame
        float scroll = 0.f;  // rock-frame x = content x + scroll
        float speed = 0.f;   // the world's speed for the next frame
        int frame = 0;
        float energy = 100.f;
        int leaves = 0, creatures = 0, closeCalls = 0;
        uint64_t taken = 0;  // leaves collected, by forecast index (first 64)
        uint64_t struck = 0;
        bool dead = false;
        bool landed = false;  // a landing happened in the last frame
        int landedOn = -1;    // the rock of the last landing
        std::array<MovingRock, kMaxMoving> moving{};
        int movingCount = 0;
        std::array<Touch, kMaxTouches> touches{};
        int touchCount = 0;

        float heroY() const { return pos.y * 30.f; }
        float progress() const { return pos.x * 30.f; }
    };

    PlanWorld();
    ~PlanWorld();

    // Builds the model from a situation; the forecast gives the dangers and leaves.
    void load(const Situation& s, const HazardForecast& forecast);
    // The state of the situation loaded last.
    const State& initial() const { return initial_; }
    // One frame from st; with press > 0 a release after the step asks for a jump of that press
    // (seconds).
    void frame(State& st, float press);
    // Whether a release now would make the hero jump.
    bool canJump(const State& st) const;
    // The jump a release of `press` seconds starts.
    void jump(State& st, float press) const;
    bool fallenOff(const State& st) const { return st.heroY() + fallMargin_ >= bottom_; }
    // How close the hero passes: dangers are kept this many units away.
    void setMargins(float danger, float closeCall) {
        dangerMargin_ = danger;
        closeMargin_ = closeCall;
    }
    // The rock of index i (for the landing report).
    const Situation::Rock& rock(int i) const { return rocks_[static_cast<size_t>(i)]; }
    int rockCount() const { return static_cast<int>(rocks_.size()); }
    // The y of rock i's top edge in st (floating and falling rocks move).
    float rockTop(const State& st, int i) const;
    float radius() const { return radius_; }
    // Whether a circle (at `at`) overlaps a shape of the outline (at xf), as Box2D's
    // b2TestOverlap answers it shape by shape.
    static bool overlaps(const b2CircleShape& probe, const b2Transform& at, const Outline& o, const b2Transform& xf);

private:
    // One fixture of a rock, as the hero's contacts see it.
    struct Shape {
        int rock = -1;
        bool circle = false;
        const b2Shape* shape = nullptr;  // in the rock's outline
        b2AABB box{};  // around the rock's origin, in metres, the skin included
        float friction = 0.f, restitution = 0.f;
    };
    // A contact of the step under way (Box2D's b2Contact for the hero and one rock shape).
    struct Contact {
        int shape = -1;
        b2Manifold manifold;
        bool touching = false, enabled = true, toiValid = false;
        float toi = 1.f;
        int toiCount = 0;
        float friction = 0.f, restitution = 0.f;
    };
    // The hero's body during a step: its sweep and velocity.
    struct Body {
        b2Sweep sweep;
        b2Vec2 v;
        float w = 0.f;
    };
    void hazards(State& st);
    // Whether the hero may touch a rock in the coming step; if not, the step is the free
    // flight Box2D would compute.
    bool nearRock(const State& st) const;
    void freeFlight(State& st) const;
    // The physics step of a frame with rocks near: Box2D's collide, solve and time of impact
    // passes for the hero alone.
    void step(State& st);
    b2Transform rockTransform(const State& st, int rock) const;
    // Whether the hero's path over a step keeps so far from a rock shape that no time of impact
    // can be found with it.
    bool apart(const Shape& sh, const b2Vec2& rockAt, const b2Sweep& sweep) const;
    bool rockGone(const State& st, int rock) const;
    // Adds a contact for each rock shape whose box meets [lo, hi] and has none yet.
    void addContacts(const State& st, const b2Vec2& lo, const b2Vec2& hi);
    // Box2D's b2Contact::Update: a new manifold, the impulses carried over, the landing check
    // when the contact begins to touch.
    void update(State& st, Contact& c, const b2Vec2& heroAt, const b2Vec2& heroVel);

    std::vector<Situation::Rock> rocks_;
    std::vector<b2AABB> rockBoxes_;  // at the rocks' loaded places, in metres
    std::vector<int> movingOf_;      // each rock's place among the moving ones, or -1
    Columns rockColumns_, hazardColumns_;
    std::vector<Shape> shapes_;
    std::vector<int> rockShapes_;  // the first shape of each rock, and one past the last
    std::vector<Contact> contacts_;  // the step's contacts (room kept from step to step)
    float mass_ = 1.f, invMass_ = 1.f, invI_ = 0.f, gravityScale_ = 5.f;
    float heroFriction_ = 0.f, dtRatio_ = 1.f;
    b2CircleShape heroShape_;
    const HazardForecast* forecast_ = nullptr;
    State initial_;
    float dt_ = 1.f / 60.f;
    float pinnedX_ = 0.f, fallMargin_ = 0.f, bottom_ = 569.f, radius_ = 16.f;
    bool draining_ = true;
    float dangerMargin_ = 2.f, closeMargin_ = 6.f;
    b2CircleShape probe_;
};

template <class Lo, class Hi>
void PlanWorld::Columns::build(int n, Lo lo, Hi hi, float width) {
    n_ = n;
    masks_.clear();
    anywhere_ = 0;
    all_ = n > 64 || n == 0;
    if (all_) return;
    auto finite = [&](int i) { return std::isfinite(lo(i)) && std::isfinite(hi(i)); };
    float a = std::numeric_limits<float>::infinity(), b = -a;
    for (int i = 0; i < n; ++i) {
        if (!finite(i)) {
            anywhere_ |= uint64_t{1} << i;
            continue;
        }
        a = std::min(a, lo(i));
        b = std::max(b, hi(i));
    }
    if (!(a <= b)) {
        a = 0.f;
        b = 0.f;
    }
    const float span = b - a;
    const float w = std::max(width, span / static_cast<float>(kMost - 1));
    x0_ = a;
    inverse_ = 1.f / w;
    masks_.assign(static_cast<size_t>(std::min(kMost, static_cast<int>(span * inverse_) + 1)), 0);
    for (int i = 0; i < n; ++i) {
        if (!finite(i)) continue;
        const int c0 = column(lo(i)), c1 = column(hi(i));
        for (int c = c0; c <= c1; ++c) masks_[static_cast<size_t>(c)] |= uint64_t{1} << i;
    }
}

inline int PlanWorld::Columns::column(float x) const {
    // Monotonic in x, so a stretch and a query that share a point share a column.
    const float c = (x - x0_) * inverse_;
    const int last = static_cast<int>(masks_.size()) - 1;
    if (!(c > 0.f)) return 0;
    if (c >= static_cast<float>(last)) return last;
    return static_cast<int>(c);
}

template <class F>
bool PlanWorld::Columns::any(float lo, float hi, F f) const {
    if (all_ || !(lo <= hi)) {
        for (int i = 0; i < n_; ++i)
            if (f(i)) return true;
        return false;
    }
    uint64_t m = anywhere_;
    for (int c = column(lo), c1 = column(hi); c <= c1; ++c) m |= masks_[static_cast<size_t>(c)];
    for (; m; m &= m - 1)
        if (f(__builtin_ctzll(m))) return true;
    return false;
}

}  // namespace autoplay

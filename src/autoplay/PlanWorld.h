#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "autoplay/HazardForecast.h"
#include "autoplay/Situation.h"

namespace autoplay {

// The player's model of the hero: a small physics world of its own holding a copy of the hero's
// body and of the rocks near it, stepped a frame at a time by the same rules the game's frame
// follows (the scroll that pins the hero's x, the idle roll limit, the long-idle hop, landing
// and the jump, floating rocks that fall once stood on), with the dangers and leaves of a
// HazardForecast tested against the hero after each step. It never touches the game.
//
// Its positions are in the frame of the rocks: the world does not scroll here, the hero moves
// by what the game would scroll. State is everything a frame changes, so a plan can go back to
// any frame and try something else from there.
class PlanWorld {
public:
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

        float heroY() const { return pos.y * 30.f; }
        float progress() const { return pos.x * 30.f; }
    };

    PlanWorld();
    ~PlanWorld();

    // Builds the model from a situation; the forecast gives the dangers and leaves.
    void load(const Situation& s, const HazardForecast& forecast);
    // The state of the situation loaded last.
    const State& initial() const { return initial_; }
    // Puts the bodies where st has them (before stepping from st).
    void restore(const State& st);
    // One frame from st, the world's bodies holding st; with press > 0 a release after the
    // step asks for a jump of that press (seconds).
    void frame(State& st, float press);
    // Whether a release now would make the hero jump.
    bool canJump(const State& st) const;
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

private:
    class Contacts;
    void hazards(State& st);
    // Whether the hero may touch a rock in the coming step; if not, the step is the free
    // flight Box2D would compute, done here without the world.
    bool nearRock(const State& st) const;
    void freeFlight(State& st) const;
    // Hands the hero and the moving rocks to the physics world before it steps.
    void pushBodies(const State& st);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Contacts> contacts_;
    b2Body* hero_ = nullptr;
    std::vector<b2Body*> rockBodies_;
    std::vector<Situation::Rock> rocks_;
    std::vector<b2AABB> rockBoxes_;  // at the rocks' loaded places, in metres
    float mass_ = 1.f, invMass_ = 1.f, gravityScale_ = 5.f;
    const HazardForecast* forecast_ = nullptr;
    State initial_;
    State* current_ = nullptr;  // the state a step is running for (contact callbacks)
    float dt_ = 1.f / 60.f;
    float pinnedX_ = 0.f, fallMargin_ = 0.f, bottom_ = 569.f, radius_ = 16.f;
    bool draining_ = true;
    float dangerMargin_ = 2.f, closeMargin_ = 6.f;
    b2CircleShape probe_;
};

}  // namespace autoplay

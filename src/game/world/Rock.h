#pragma once

#include <optional>

#include "engine/Events.h"
#include "engine/Stroke.h"
#include "engine/Timers.h"
#include "game/core/PhysicObject.h"
#include "game/level/Block.h"
#include "game/core/FPSManager.h"

namespace game {

// The ground the hero jumps on. Anchored at the middle of its top edge, so the y it is placed
// at is the y of the top of its artwork. Placed with attribute 2 it floats 5 units up and down
// and falls away 300 ms after the hero lands on its top; it asks to be recycled once it has
// fallen below the bottom of the screen.
//
// A floating rock shows its sinking twin (the same stone, cracked) and wobbles in the moment
// between the landing and its fall; both are drawn only, so its body never feels them.
//
// Pooled: preRecycle leaves it paused, hidden, body inactive, off the frame ticker and with
// its float, fall and attribute cleared; resume shows it and reactivates its body.
class Rock : public PhysicObject, public Placeable, public FrameListener {
public:
    static constexpr float FLOAT_RANGE = 5.f;  // each way from baseY
    static constexpr int FLOAT_MIN_MS = 1200, FLOAT_MAX_MS = 1500;
    static constexpr double FALL_DELAY_MS = 300.0;
    static constexpr float FALL_DURATION = 1.f;
    static constexpr float FALL_BELOW_BOTTOM = 10.f;
    static constexpr float TOP_TOLERANCE = 5.f;
    // The wobble: how far it shakes (units, degrees) once grown, and how long it dies out
    // after the fall has begun.
    static constexpr float WOBBLE_SHIFT = 1.3f, WOBBLE_TURN = 1.6f;
    static constexpr float WOBBLE_FADE = 0.15f;

    std::optional<float> baseY;
    bool floating = false;
    bool isFalling = false;
    // Made on the first floating placement and kept, so a re-placed rock floats on from its
    // last stroke into its new band; eased inOutSine.
    std::optional<engine::Stroke> floatingAnimator;
    // The fall, one stroke from where it sank to below the bottom, eased inQuad.
    std::optional<engine::Stroke> fallingAnimator;

    ~Rock() override;

    // Frame name "rock_01" when none is given; anchorY 0.
    void onPreCreate(Opts& options) override;
    // Finds the frames of the solid stone and of its sinking twin ("sinking_" + name).
    void onPostCreate(const Opts& options) override;
    // Whether the rock shows its cracked, sinking look.
    bool showsSinking() const;
    // The wobble's shift in the drawing for `seconds` since the landing (0 before it).
    static engine::DisplayObject::Nudge wobbleAt(float seconds, bool falling, float fallSeconds);

    void setPosition(float x, float y) override { PhysicObject::setPosition(x, y); }
    using PhysicObject::setAttribute;
    void setAttribute(int a) override { PhysicObject::setAttribute(a); }
    // Attribute 2 starts floating around the current y; anything else does nothing.
    void playAttributes() override;

    void initFloatingAnimator();
    void initFallingAnimator();
    // One frame of the float (`float` is a keyword).
    void floatStep(float dt);
    // Starts the fall 300 ms from now, unless one is pending or under way.
    void startFalling();
    bool fallPending() const { return fallTimer_ != 0; }
    // One frame of the fall; asks to be recycled once the top edge is below BOTTOM.
    void fall(const engine::FrameEvent& event, float dt);
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    // A hero contact that begins less than 5 units below the top edge of a floating rock
    // starts its fall.
    void collision(engine::CollisionEvent& event) override;

    void preRecycle() override;
    void preDestroy() override;

private:
    void leaveTicker();
    void cancelFall();
    void showFrame(int frame);
    void wobble(float dt);
    int solidFrame_ = 0, sinkingFrame_ = 0;
    float wobbleSeconds_ = 0.f, fallSeconds_ = 0.f;
    engine::TimerId fallTimer_ = 0;
    bool ticking_ = false;
};

}  // namespace game

#pragma once

#include <optional>
#include <vector>

#include "engine/Events.h"
#include "engine/Stroke.h"
#include "engine/physics/Physics.h"
#include "game/core/ViewGroup.h"
#include "game/level/Block.h"
#include "game/core/FPSManager.h"

namespace engine {
class Image;
}

namespace game {

// A spiked ball on a long chain hanging from above the screen; touching the ball kills the
// hero, the chain collides with nothing. Placed with any attribute but 2 it swings like a
// pendulum (physics does that); with 2 it hangs still for 0.9 to 1.5 s, then is pulled up out
// of sight in 2 s, waits 0.5 s, comes down in 2 s, waits 0.5 s, and so on. The pull runs on the
// frame ticker from its placement on, so it goes on while the world is paused; while it waits
// it holds the chain straight.
//
// The links and the ball are dynamic bodies in the display group of the mace's parent (the
// content layer), not in the mace's own group, which stays empty; all have the mace as owner.
// The top link hangs from a target joint whose target is the top of the chain.
// Pooled: preRecycle leaves it paused, hidden (group, links and ball), parked at
// (WIDTH × 2, 0), its attribute cleared, its bodies inactive and off the frame ticker; placing
// it (setPosition) and resume reactivate the bodies.
class Mace : public ViewGroup, public Placeable, public FrameListener {
public:
    static constexpr float LINK_SPACING = 16.f;
    static constexpr float HALF_LINK = 8.f;
    static constexpr float SWING_SPEED = 300.f;  // to the left, units per second
    static constexpr float PULL_DURATION = 2.f;
    static constexpr float PULL_PAUSE = 0.5f;            // seconds at either end
    static constexpr double PULL_START_STEP_MS = 300.0;  // the first wait is 3 to 5 steps
    static constexpr float ANCHOR_FREQUENCY = 1e7f, ANCHOR_MAX_FORCE = 1e7f, ANCHOR_DAMPING = 1.f;

    std::vector<engine::Image*> links;  // chain links top to bottom, then the ball
    engine::Image* mace = nullptr;      // the ball
    engine::PhysicsJoint* anchorLink = nullptr;
    float baseY = 0.f;
    float offset = 0.f;  // recycle limit for the anchor's x
    std::optional<int> attribute;
    float pullRange = 0.f;
    // The chain's end point, eased inOutQuad; the waits are counted down on the frame
    // ticker's time, with no delayed calls.
    std::optional<engine::Stroke> pullAnimator;

    ~Mace() override;

    // build(WIDTH × 2, 0, 16, floor(HEIGHT / 16)).
    void onCreate(const Options& options) override;
    // A chain of count links from (x, y) down, the ball under it.
    void build(float x, float y, float spacing, int count);
    // Stores it; 2 pulls, anything else swings.
    void setAttribute(int attribute) override;
    // The chain straight above (x, y), at rest and without the joint impulses of its last
    // life, every body active.
    void setPosition(float x, float y) override;
    // The chain straight above (x, y) and at rest: the last link at y − 16, the ball's top 10
    // above y, every link upright.
    void applyPosition(float x, float y);
    // Every link, the ball and the anchor's target by dx (dy is not used).
    void translate(float dx, float dy);
    void dangle();
    // At rest, the pull animator set for a first wait of 0.9 to 1.5 s, and onto the frame
    // ticker; from here until it is recycled only the ball's body is on: the links are put
    // straight every frame and touch nothing.
    void pull();
    void onPulling(float dt);
    void pausePhysic(bool paused);
    // Scrolls; asks to be recycled once the anchor's target is past offset.
    void onUpdate(float dt) override;
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;

    int chainLength() const {
        return mace ? static_cast<int>(links.size()) - 1 : static_cast<int>(links.size());
    }
    float anchorX() const { return targetX_; }
    float anchorY() const { return targetY_; }
    bool pulling() const { return ticking_; }

    void resume() override;
    void preRecycle() override;
    void preDestroy() override;
    void displayObjectDeleted(engine::DisplayObject* obj) override;

private:
    void setTarget(float x, float y);
    void stopMotion();
    void leaveTicker();
    void removePieces();
    float targetX_ = 0.f, targetY_ = 0.f;
    bool ticking_ = false;
};

}  // namespace game

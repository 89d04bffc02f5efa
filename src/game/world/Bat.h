#pragma once

#include "engine/Events.h"
#include "engine/Stroke.h"
#include "game/core/PhysicObject.h"
#include "game/level/Block.h"
#include "game/core/FPSManager.h"

namespace engine {
class Sprite;
}

namespace game {

// A flapping bat, a creature: touching it costs the hero energy once per placement. Placed
// with attribute 2 it flies from 100 above its placed y to 100 below it in 2 seconds and back,
// forever; otherwise it flaps in place. The flight runs on the frame ticker, so it goes on
// while the world is paused.
//
// Pooled: preRecycle leaves it paused, hidden, its sprite stopped, not flying and its body
// inactive; resume clears hit, shows it and reactivates its body.
class Bat : public PhysicObject, public Placeable, public FrameListener {
public:
    static constexpr float FLIGHT_RANGE = 100.f;  // each way from baseY
    static constexpr float FLIGHT_DURATION = 2.f;
    static constexpr float FLAP_MS = 300.f;  // one pass of the four frames

    float baseY = 0.f;
    bool flying = false;
    // The flight, eased inOutQuad.
    engine::Stroke flyAnimator{0.f, FLIGHT_DURATION};

    ~Bat() override;

    // The "bat" sequence of "bat_01" to "bat_04", so the display object is an animated sprite;
    // the body is the one named "bat".
    void onPreCreate(Opts& options) override;
    // Shows the first frame and measures the recycle limit on it.
    void onPostCreate(const Opts& options) override;

    void setPosition(float x, float y) override { PhysicObject::setPosition(x, y); }
    using PhysicObject::setAttribute;
    void setAttribute(int a) override { PhysicObject::setAttribute(a); }
    // Plays the sprite; attribute 2 also starts the flight around the placed position.
    void playAttributes() override;

    void startFlying(float x, float y);
    void stopFlying();
    void fly(float dt);
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;

    void preRecycle() override;
    void preDestroy() override;

    engine::Sprite* sprite() const;

private:
    bool ticking_ = false;
};

}  // namespace game

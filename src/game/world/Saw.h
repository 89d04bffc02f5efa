#pragma once

#include "engine/Events.h"
#include "engine/Timers.h"
#include "game/core/PhysicObject.h"
#include "game/level/Block.h"
#include "game/core/FPSManager.h"

namespace game {

// A black spinning blade; the hero dies on touching it (the hero decides that, so a saw never
// sets its own hit and every new contact counts). It flashes grey for 300 ms when a touch by
// the hero begins and again when it ends. It spins whenever it is not paused, and its rotation
// carries on from one placement to the next.
//
// Registered with the frame ticker from creation to destruction. Pooled as every physics
// object is (PhysicObject's resume and preRecycle).
class Saw : public PhysicObject, public Placeable, public FrameListener {
public:
    static constexpr float SPIN = 150.f;  // degrees per second, clockwise on screen
    static constexpr float FLASH_GREY = 0.45f;
    static constexpr double FLASH_MS = 300.0;

    ~Saw() override;

    // Frame name "saw_round_01" when none is given.
    void onPreCreate(Opts& options) override;
    // Tints the saw black and registers it with the frame ticker for good.
    void onPostCreate(const Opts& options) override;
    // A spare made ahead joins the ticker here, when making it would have.
    void onFirstUse() override;

    void setPosition(float x, float y) override { PhysicObject::setPosition(x, y); }
    using PhysicObject::setAttribute;
    void setAttribute(int a) override { PhysicObject::setAttribute(a); }

    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void onRotate(float dt) override { (void)dt; }
    // Either phase of a contact with the hero flashes the saw.
    void collision(engine::CollisionEvent& event) override;
    // Grey now, black again 300 ms after the latest flash.
    void oneHeroHit();

    void preDestroy() override;

private:
    void leaveTicker();
    engine::TimerId flashTimer_ = 0;
    bool ticking_ = false;
};

}  // namespace game

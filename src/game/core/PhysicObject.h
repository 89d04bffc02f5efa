#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/core/View.h"

namespace game {

// A scrolling world object with one static body from the body data: rocks, saws, leaves and
// bats. It moves left with the world and asks to be recycled once past `offset`.
class PhysicObject : public View {
public:
    struct Opts : Options {
        std::string name;                          // atlas frame and body name
        std::vector<engine::Sequence> sequenceData;  // an animated sprite instead
        float anchorX = 0.5f, anchorY = 0.5f;
        float scale = 1.f;
        std::optional<float> x;  // starting x (factories park new objects off screen)
    };

    std::string name;
    float offset = 0.f;
    std::optional<int> attribute;
    engine::PhysicsBody* body = nullptr;

    void onCreate(const Options& options) override;
    virtual void onPreCreate(Opts& options) { (void)options; }
    virtual void onPostCreate(const Opts& options) { (void)options; }
    void setAttribute(std::optional<int> a);
    virtual void playAttributes() {}
    void onUpdate(float dt) override;
    virtual void onMove(float dt);
    virtual void onRotate(float dt) { (void)dt; }
    virtual void preCollision(engine::PreCollisionEvent& event) { (void)event; }
    virtual void collision(engine::CollisionEvent& event) { (void)event; }
    void displayObjectDeleted(engine::DisplayObject* obj) override;
    // Back in play: not hit, not paused, shown, its body active.
    void resume() override;
    // Into its pool: paused, hidden, its body inactive.
    void preRecycle() override;

    // The game object a collision's other party stands for, or null.
    static BasePoolObject* ownerOf(const engine::DisplayObject* obj);
};

}  // namespace game

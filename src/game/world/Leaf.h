#pragma once

#include "game/core/PhysicObject.h"
#include "game/level/Block.h"

namespace game {

// A collectable. It has no motion of its own: the hero marks it hit and reports it once per
// placement, and the game view recycles it.
//
// Pooled: preRecycle leaves it paused, hidden and its body inactive; resume clears hit, shows
// it and reactivates its body.
class Leaf : public PhysicObject, public Placeable {
public:
    // Frame name "leaf_small" when none is given.
    void onPreCreate(Opts& options) override;

    void setPosition(float x, float y) override { PhysicObject::setPosition(x, y); }
    using PhysicObject::setAttribute;
    void setAttribute(int a) override { PhysicObject::setAttribute(a); }

    void resume() override;
    void preRecycle() override;
};

}  // namespace game

#pragma once

#include "game/core/PhysicObject.h"
#include "game/level/Block.h"

namespace game {

// A collectable. It has no motion of its own: the hero marks it hit and reports it once per
// placement, and the game view recycles it.
//
// Pooled as every physics object is (PhysicObject's resume and preRecycle).
class Leaf : public PhysicObject, public Placeable {
public:
    // Frame name "leaf_small" when none is given.
    void onPreCreate(Opts& options) override;

    void setPosition(float x, float y) override { PhysicObject::setPosition(x, y); }
    using PhysicObject::setAttribute;
    void setAttribute(int a) override { PhysicObject::setAttribute(a); }
};

}  // namespace game

#pragma once

#include <box2d/box2d.h>

namespace autoplay {

// The impulses a joint carries from one step to the next (Box2D warm-starts its solver with
// them). A long chain solved with few iterations leans on them heavily, so a copy of a chain
// only moves like the original when it starts with the same impulses. Box2D keeps them
// protected; these accessors reach them through a derived class, as C++ allows.
namespace JointImpulses {

struct Revolute : b2RevoluteJoint {
    static b2Vec2& of(b2RevoluteJoint& j) { return j.*(&Revolute::m_impulse); }
};
struct Weld : b2WeldJoint {
    static b2Vec3& of(b2WeldJoint& j) { return j.*(&Weld::m_impulse); }
};
struct Mouse : b2MouseJoint {
    static b2Vec2& of(b2MouseJoint& j) { return j.*(&Mouse::m_impulse); }
};

}  // namespace JointImpulses
}  // namespace autoplay

#pragma once

// The physics world's state as plain values, for those who copy it without reaching into the
// world (a model world of one's own, a snapshot of the game).

namespace engine {

class PhysicsBody;

// A two-vector in the physics world's own units (metres).
struct PhysicsVec {
    float x = 0.f, y = 0.f;
};

// What the world holds for a body, in its own units (metres, radians, per second) and exactly
// as stored, so a model that runs a world of its own from it moves as the body does.
struct BodyState {
    PhysicsVec position, velocity;
    float angle = 0.f, spin = 0.f;
    bool enabled = false, awake = false, fixedRotation = false;
    float gravityScale = 1.f;
};

// One fixture of a body as the world holds it: a convex polygon with its edge normals, or a
// circle; in metres, relative to the body's origin.
struct FixtureState {
    static constexpr int kMaxPoints = 8;
    bool circle = false;
    float radius = 0.f;  // a circle's radius; a polygon's skin
    PhysicsVec center;   // a circle's centre; a polygon's centroid
    int count = 0;       // a polygon's points
    PhysicsVec points[kMaxPoints], normals[kMaxPoints];
    float density = 0.f, friction = 0.f, restitution = 0.f;
};

// A joint on a body as the world holds it, with the impulses its solver carries into the next
// step: a copy of a chain solved with few iterations only moves like the original when it
// starts with them.
struct JointState {
    enum class Kind { Pivot, Weld, Target, Distance, Other };
    Kind kind = Kind::Other;
    const PhysicsBody* a = nullptr;  // null for a target joint's own fixed body
    const PhysicsBody* b = nullptr;
    PhysicsVec anchorA, anchorB;  // local to each body
    float referenceAngle = 0.f;
    PhysicsVec target;
    float maxForce = 0.f, stiffness = 0.f, damping = 0.f;
    float impulse[3] = {0.f, 0.f, 0.f};  // the third only for a weld
};

}  // namespace engine

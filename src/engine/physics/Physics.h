#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Affine.h"
#include "engine/DisplayObject.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsState.h"

class b2World;
class b2Body;
class b2Joint;
class b2Contact;

namespace engine {

class PhysicsWorld;

// One fixture of a body, in content units relative to the body's origin (the display object's
// position): a convex polygon (3 to 8 points, any winding) or a circle.
struct FixtureDef {
    std::vector<Point> polygon;
    float radius = 0.f;
    Point center{};  // of a circle
    float density = 1.f, friction = 0.3f, bounce = 0.f;
    uint16_t categoryBits = 1, maskBits = 0xFFFF;
    int16_t groupIndex = 0;
    bool isSensor = false;
};

enum class BodyType { Static, Kinematic, Dynamic };

class PhysicsBody;

// A contact starts (Began) and, later, ends (Ended).
enum class ContactPhase { Began, Ended };

// A collision of a body's display object with another's, delivered during the step.
struct CollisionEvent {
    ContactPhase phase = ContactPhase::Began;
    DisplayObject* target = nullptr;
    DisplayObject* other = nullptr;
    int selfElement = 1, otherElement = 1;  // fixture numbers, from 1
    float x = 0.f, y = 0.f;                 // contact point in content units (Began only)
};

// Before the solver handles a contact; disabling it lets the bodies pass through each other
// for this step.
struct PreCollisionEvent {
    DisplayObject* target = nullptr;
    DisplayObject* other = nullptr;
    int selfElement = 1, otherElement = 1;
    float x = 0.f, y = 0.f;
    void disable() { enabled = false; }
    bool enabled = true;
};

// A body riding on a display object. Made by PhysicsWorld::addBody; goes with the display
// object or with removeBody. Velocities are in content units per second, angles in degrees.
class PhysicsBody : public AttachedBody {
public:
    ~PhysicsBody() override;

    DisplayObject* display() const { return display_; }
    BodyType type() const { return type_; }

    // Switching a body on or off inside a collision callback waits until the step is over.
    void setActive(bool on);
    bool isActive() const;
    void setAwake(bool on);
    void setFixedRotation(bool on);
    void setGravityScale(float s);
    void setLinearVelocity(float vx, float vy);
    void linearVelocity(float& vx, float& vy) const;
    void setAngularVelocity(float degPerSecond);
    float angularVelocity() const;
    void setLinearDamping(float d);
    void setAngularDamping(float d);
    // Forgets the impulses the body's joints carried over from earlier steps (the solver starts
    // each step from them), as a joint just made has none.
    void clearJointImpulses();
    // Moves the body to its display object's place now (also called when the game moves it).
    // A switched-off body is not in the world's tree, so it only keeps the place and takes it
    // when it is switched on: the same state as moving it at once, for less.
    void syncFromDisplay();

    std::function<void(CollisionEvent&)> onCollision;
    std::function<void(PreCollisionEvent&)> onPreCollision;

    void displayMoved() override;
    void displayDeleted() override;

    // Read-only views of the body for models of the world (the autoplayer's). A body is made
    // at the end of the step it was added in; until then it has no state.
    bool made() const { return body_ != nullptr; }
    BodyState state() const;
    // Fixtures and joints in the world's own order.
    int fixtureCount() const;
    FixtureState fixture(int i) const;
    int jointCount() const;
    JointState joint(int i) const;

private:
    friend class PhysicsWorld;
    PhysicsBody(PhysicsWorld& w, DisplayObject* d, BodyType t) : world_(w), display_(d), type_(t) {}
    PhysicsWorld& world_;
    DisplayObject* display_;
    BodyType type_;
    b2Body* body_ = nullptr;
    bool syncing_ = false;
    // Where a switched-off body was last moved to, in the world's units, not yet given to it.
    bool pending_ = false;
    float pendingX_ = 0.f, pendingY_ = 0.f, pendingAngle_ = 0.f;
    void place(float x, float y, float rotation);
    void takePendingPlace();
    void enable(bool on);
};

// A joint between two bodies; removed with removeJoint, or with either body.
class PhysicsJoint {
public:
    // Target joints: where the body is pulled to, in content units.
    void setTarget(float x, float y);
    // Distance joints: the length held between the anchors, in content units (rigid).
    void setLength(float length);

private:
    friend class PhysicsWorld;
    b2Joint* joint_ = nullptr;
    PhysicsBody* a_ = nullptr;
    PhysicsBody* b_ = nullptr;
};

// The rigid-body world: 30 content units per metre, y down, gravity (0, 9.8) m/s² by default.
// Each frame it steps by the frame's time in equal sub-steps of at most 1/60 s, then puts every
// awake dynamic body's display object where its body is. Collision events are delivered during
// the step; bodies changed from inside them are changed after it.
class PhysicsWorld : public Stepper {
public:
    static constexpr float kScale = 30.f;  // content units per metre

    explicit PhysicsWorld(Runtime& rt);
    ~PhysicsWorld() override;
    // The world of the running game (the one made last and still alive), or null.
    static PhysicsWorld* current();

    // Starts stepping with the runtime's frames (idempotent).
    void start();
    void stop();
    bool running() const { return running_; }
    void setGravity(float gx, float gy);  // m/s²

    // A body for the display object from its fixtures; the body sits at the object's place.
    PhysicsBody* addBody(DisplayObject* obj, BodyType type, const std::vector<FixtureDef>& fixtures);
    // While a list is given, the Box2D part of each new body and joint is held back there, in
    // the order they were asked for, instead of made (objects made ahead of their use): run in
    // that order later, each step makes its part as it would have been made then (a body now,
    // or after the step while the world is stepping; a joint now, when its bodies are made and
    // the world is not stepping). The joint's handle is the caller's at once. Null ends it.
    using HeldSteps = std::vector<std::function<void()>>;
    void holdNew(HeldSteps* steps) { held_ = steps; }
    void removeBody(DisplayObject* obj);
    size_t bodyCount() const { return bodies_.size(); }

    // Pivot (revolute) joint at an anchor point in content units.
    PhysicsJoint* newPivotJoint(PhysicsBody* a, PhysicsBody* b, float ax, float ay);
    // Distance joint between two anchors; frequency 0 makes it rigid.
    PhysicsJoint* newDistanceJoint(PhysicsBody* a, PhysicsBody* b, Point anchorA, Point anchorB, float frequency = 0,
                                   float dampingRatio = 0);
    PhysicsJoint* newWeldJoint(PhysicsBody* a, PhysicsBody* b, float ax, float ay);
    // Pulls the body's point at (x, y) towards a target that setTarget moves.
    PhysicsJoint* newTargetJoint(PhysicsBody* body, float x, float y, float maxForce = 1000.f, float frequency = 5.f,
                                 float dampingRatio = 0.7f);
    void removeJoint(PhysicsJoint* j);

    void step(double dtMs) override;
    bool isLocked() const;
    // Runs fn now, or after the step when the world is stepping.
    void afterStep(std::function<void()> fn);
    // Whether the polygon is one Box2D takes as it is: 3 to 8 finite points within kMaxExtent,
    // convex, no collinear or coincident points, and at least a linear slop thick.
    static bool validPolygon(const std::vector<Point>& pts, std::string* why = nullptr);
    // The same for a whole fixture: a valid polygon or a circle of a usable radius, and finite,
    // non-negative materials.
    static bool validFixture(const FixtureDef& f, std::string* why = nullptr);
    // Content units from a body's origin that an outline may reach; far beyond any object.
    static constexpr float kMaxExtent = 10000.f;
    static constexpr float kMaxMaterial = 1e6f;

    // Physics time spent in the last step, for the frame benchmark.
    double lastStepMs() const { return lastStepMs_; }

private:
    friend class PhysicsBody;
    class Listener;
    void destroyBody(PhysicsBody* b);
    // Keeps a handle on a new joint; a null `a` marks a target joint's own fixed body.
    PhysicsJoint* keep(b2Joint* joint, PhysicsBody* a, PhysicsBody* b);
    void forgetJointsOf(PhysicsBody* b);

    Runtime& rt_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    // The dynamic ones, the only bodies the step puts back on their display objects.
    std::vector<PhysicsBody*> dynamic_;
    std::vector<std::unique_ptr<PhysicsJoint>> joints_;
    std::vector<std::function<void()>> deferred_, pending_;
    HeldSteps* held_ = nullptr;
    // A joint between a and b (b alone for a target joint) from make, which takes the bodies'
    // pending places and creates it: now, or held back while holding.
    template <class Make>
    PhysicsJoint* jointOf(PhysicsBody* a, PhysicsBody* b, Make make);
    // A joint of one Box2D kind at one anchor point (the pivot and the weld).
    template <class Def>
    PhysicsJoint* anchoredJoint(PhysicsBody* a, PhysicsBody* b, float ax, float ay);
    bool running_ = false;
    double lastStepMs_ = 0.0;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine

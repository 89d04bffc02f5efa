/*
 * Ties display objects to Box2D bodies: content units and degrees outside, metres and radians
 * inside. PhysicsWorld owns the body and joint handles, and step() runs Box2D in sub-steps, then
 * writes the places of awake dynamic bodies back to their display objects; movement the other way
 * goes through syncFromDisplay(). Contacts reach the bodies' handlers while Box2D is locked, so
 * changes it forbids at that time go through afterStep() and run when the sub-step ends. The state
 * readers near the end report Box2D's own units.
 */
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Log.h"

// Box2D times each part of every step with the system clock for a profile that nothing here
// reads; with the game's world and the autoplayer's models stepping many times a frame, those
// clock reads were about a fifth of the program's time. These replace its timer (the library
// calls it through its own exported symbol, so the program's definition is the one it uses):
// the profile reads zero, the simulation is untouched.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }

namespace engine {

namespace {
// Degrees in a radian, about 57.2958: divide by it on the way into Box2D, multiply on the way out.
// 90 degrees becomes 1.5708 radians.
constexpr float kDeg = 180.f / 3.14159265358979f;

// Scales without turning the y axis round, so the default gravity of +9.8 pulls towards larger
// display y. It serves lengths, places and velocities alike, since they all scale by the same
// factor.
b2Vec2 toWorld(float x, float y) { return b2Vec2(x / PhysicsWorld::kScale, y / PhysicsWorld::kScale); }

// Null for a body that destroyBody() is taking down, as it zeroes the pointer first; callers must
// check.
PhysicsBody* bodyOfFixture(b2Fixture* f) {
    return reinterpret_cast<PhysicsBody*>(f->GetBody()->GetUserData().pointer);
}
// The fixture's number within its body, counted from 1 in the order given to addBody().
int elementOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }
}  // namespace

// Hands Box2D's contacts to the handlers of the two bodies. It runs inside b2World::Step, when the
// world is locked, so whatever a handler adds or removes is put off by afterStep().
class PhysicsWorld::Listener : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override { collide(c, ContactPhase::Began); }
    void EndContact(b2Contact* c) override { collide(c, ContactPhase::Ended); }

    void PreSolve(b2Contact* c, const b2Manifold*) override {
        PhysicsBody* a = bodyOfFixture(c->GetFixtureA());
        PhysicsBody* b = bodyOfFixture(c->GetFixtureB());
        if (!a || !b || !a->display() || !b->display()) return;
        // Box2D calls this in each step for each solid touching pair, so the contact point is
        // worked out only when somebody listens.
        if (!a->onPreCollision && !b->onPreCollision) return;
        PreCollisionEvent ev;
        point(c, ev.x, ev.y);
        if (a->onPreCollision) {
            ev.target = a->display();
            ev.other = b->display();
            ev.selfElement = elementOf(c->GetFixtureA());
            ev.otherElement = elementOf(c->GetFixtureB());
            a->onPreCollision(ev);
        }
        // The first handler may have removed either body, which clears its display object, so both
        // are looked up again here.
        if (b->onPreCollision && b->display() && a->display()) {
            ev.target = b->display();
            ev.other = a->display();
            ev.selfElement = elementOf(c->GetFixtureB());
            ev.otherElement = elementOf(c->GetFixtureA());
            b->onPreCollision(ev);
        }
        // Both sides share one event, so a refusal by the first body stands unless the second
        // one's handler sets the flag back. Box2D enables the contact again at its next update: to
        // keep passing through, a handler must refuse in every step.
        if (!ev.enabled) c->SetEnabled(false);
    }

private:
    static void point(b2Contact* c, float& x, float& y) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Sensor contacts, and contacts that have come apart, carry no manifold points. The event
        // then keeps the coordinates it was created with.
        if (c->GetManifold()->pointCount > 0) {
            x = wm.points[0].x * kScale;
            y = wm.points[0].y * kScale;
        }
    }

    // Tells each body about the contact from its own side: target is the body being told, other is
    // the one it met, and the element numbers are swapped to match.
    static void collide(b2Contact* c, ContactPhase phase) {
        PhysicsBody* a = bodyOfFixture(c->GetFixtureA());
        PhysicsBody* b = bodyOfFixture(c->GetFixtureB());
        if (!a || !b) return;
        CollisionEvent ev;
        ev.phase = phase;
        point(c, ev.x, ev.y);
        // Either side may drop its display object from inside its handler.
        if (a->onCollision && a->display() && b->display()) {
            ev.target = a->display();
            ev.other = b->display();
            ev.selfElement = elementOf(c->GetFixtureA());
            ev.otherElement = elementOf(c->GetFixtureB());
            // Called in place: a body dropped from inside its own handler keeps its
            // handlers until the step is over (destroyBody).
            a->onCollision(ev);
        }
        if (b->onCollision && b->display() && a->display()) {
            ev.target = b->display();
            ev.other = a->display();
            ev.selfElement = elementOf(c->GetFixtureB());
            ev.otherElement = elementOf(c->GetFixtureA());
            b->onCollision(ev);
        }
    }
};

namespace {
PhysicsWorld* gCurrentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return gCurrentWorld; }

PhysicsWorld::PhysicsWorld(Runtime& rt)
    : rt_(rt), world_(std::make_unique<b2World>(b2Vec2(0.f, 9.8f))), listener_(std::make_unique<Listener>()) {
    world_->SetContactListener(listener_.get());
    // Room for what a step's contacts defer (recycles, bodies made late), so deferring does not allocate.
    deferred_.reserve(64);
    pending_.reserve(64);
    // Worlds nest: the newest is current, and its destructor hands the place back to the one
    // before.
    previous_ = gCurrentWorld;
    gCurrentWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (gCurrentWorld == this) gCurrentWorld = previous_;
    // Leaves the runtime's stepper list first, so that no step can reach a world half taken down.
    stop();
    // Display objects may outlive the world: unhook them first.
    for (auto& b : bodies_) {
        // A display object deleted later would otherwise call displayDeleted() on a freed body.
        // Bodies whose removal is still waiting have no display object any more.
        if (b->display_) b->display_->body = nullptr;
        b->display_ = nullptr;
    }
    joints_.clear();
    dynamic_.clear();
    bodies_.clear();
    world_.reset();
}

void PhysicsWorld::start() {
    // Keeps the world on the stepper list at most once, however often start() is called.
    if (running_) return;
    running_ = true;
    rt_.addStepper(this);
}

void PhysicsWorld::stop() {
    if (!running_) return;
    running_ = false;
    rt_.removeStepper(this);
}

void PhysicsWorld::setGravity(float gx, float gy) { world_->SetGravity(b2Vec2(gx, gy)); }

bool PhysicsWorld::isLocked() const { return world_->IsLocked(); }

// Runs fn at once when Box2D is not stepping, and after the current sub-step otherwise. A caller
// must cope with both: outside a step, removeBody() has already freed the PhysicsBody when it
// returns.
void PhysicsWorld::afterStep(std::function<void()> fn) {
    if (isLocked()) deferred_.push_back(std::move(fn));
    else fn();
}

// Tells whether Box2D can take the outline, in content units. The reason goes to why, if given,
// and why is left alone when the polygon passes.
bool PhysicsWorld::validPolygon(const std::vector<Point>& pts, std::string* why) {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    size_t n = pts.size();
    if (n < 3 || n > b2_maxPolygonVertices) return fail("a polygon needs 3 to 8 points");
    for (const Point& p : pts) {
        // Must come before the other checks: comparisons with NaN are false, so a NaN coordinate
        // would slip through every limit below.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return fail("a point is not a finite number");
        if (std::fabs(p.x) > kMaxExtent || std::fabs(p.y) > kMaxExtent) return fail("a point lies too far out");
    }
    // Box2D welds points closer than half its linear slop and asserts when fewer than three are
    // left, so every pair must stand further apart than that (in metres).
    const float weld = 0.5f * b2_linearSlop * kScale;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const float dx = pts[i].x - pts[j].x, dy = pts[i].y - pts[j].y;
            if (dx * dx + dy * dy <= weld * weld) return fail("collinear or repeated points");
        }
    // Same turn direction at every corner, never straight: convex with no collinear points.
    int sign = 0;
    // Gathers twice the signed area by the shoelace formula; the sign follows the winding. The
    // square (0,0), (10,0), (10,10), (0,10) adds up to 200, an area of 100.
    double area2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        const Point& q = pts[(i + 1) % n];
        const Point& r = pts[(i + 2) % n];
        // Cross product of the edges into and out of q: its sign gives the turn, and nearly zero
        // means a straight corner. At (10,0) in that square it is 10 * 10 - 0 * 0 = 100.
        float cross = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        if (std::fabs(cross) < 1e-6f) return fail("collinear or repeated points");
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return fail("not convex");
        area2 += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // A sliver passes the corner test but breaks Box2D's centroid and its time of impact: the
    // outline must be at least a linear slop thick.
    const double metres2 = std::fabs(area2) / 2.0 / (kScale * kScale);
    double perimeter = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        const Point& q = pts[(i + 1) % n];
        perimeter += std::hypot(static_cast<double>(q.x - p.x), static_cast<double>(q.y - p.y)) / kScale;
    }
    // Twice the area over the perimeter approximates the thickness of a long strip. At 1 m by 0.01
    // m that is 2 * 0.01 / 2.02, about 0.0099 m.
    if (metres2 < b2_linearSlop * b2_linearSlop || 2.0 * metres2 / perimeter < b2_linearSlop)
        return fail("the polygon is too thin");
    return true;
}

bool PhysicsWorld::validFixture(const FixtureDef& f, std::string* why) {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    for (float v : {f.density, f.friction, f.bounce})
        if (!std::isfinite(v) || v < 0.f || v > kMaxMaterial) return fail("a material value is not between 0 and 1000000");
    // A fixture with polygon points is a polygon, and its radius and centre are not looked at; one
    // without points is a circle.
    if (!f.polygon.empty()) return validPolygon(f.polygon, why);
    if (!std::isfinite(f.radius) || f.radius < b2_linearSlop * kScale || f.radius > kMaxExtent)
        return fail("a circle's radius is not a length Box2D takes");
    if (!std::isfinite(f.center.x) || !std::isfinite(f.center.y) || std::fabs(f.center.x) > kMaxExtent ||
        std::fabs(f.center.y) > kMaxExtent)
        return fail("a circle's centre lies too far out");
    return true;
}

// Gives the object a body handle at once, though the Box2D body behind it may come later: after
// the step if called from a handler, or when the held work is run. Until then body_ is null. A
// body the object already has is removed first; null only for a null object.
PhysicsBody* PhysicsWorld::addBody(DisplayObject* obj, BodyType type, const std::vector<FixtureDef>& fixtures) {
    if (!obj) return nullptr;
    if (obj->body) removeBody(obj);
    auto owned = std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, obj, type));
    PhysicsBody* pb = owned.get();
    bodies_.push_back(std::move(owned));
    if (type == BodyType::Dynamic) dynamic_.push_back(pb);
    obj->body = pb;
    // The fixtures are copied into the closure, since the caller's list may be gone by the time it
    // runs.
    auto make = [this, pb, type, fixtures]() {
        if (!pb->display_) return;  // gone before the step ended
        b2BodyDef def;
        def.type = type == BodyType::Dynamic ? b2_dynamicBody : type == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
        // Read when the body is really made, so a move of the display object since addBody() is
        // included.
        def.position = toWorld(pb->display_->x, pb->display_->y);
        def.angle = pb->display_->rotation / kDeg;
        def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
        pb->body_ = world_->CreateBody(&def);
        int element = 0;
        for (const FixtureDef& f : fixtures) {
            // Counted before the check, so a skipped fixture still uses up its number: if the
            // first of three is refused, the others still report as elements 2 and 3.
            ++element;
            b2FixtureDef fd;
            // Shapes may live on the stack, because CreateFixture makes its own copy.
            b2PolygonShape poly;
            b2CircleShape circle;
            std::string why;
            if (!validFixture(f, &why)) {
                Log::error("physics: fixture " + std::to_string(element) + " of " + pb->display_->name +
                           " skipped: " + why);
                continue;
            }
            if (!f.polygon.empty()) {
                b2Vec2 v[b2_maxPolygonVertices];
                for (size_t i = 0; i < f.polygon.size(); ++i) v[i] = toWorld(f.polygon[i].x, f.polygon[i].y);
                poly.Set(v, static_cast<int32>(f.polygon.size()));
                fd.shape = &poly;
            } else {
                circle.m_radius = f.radius / kScale;
                circle.m_p = toWorld(f.center.x, f.center.y);
                fd.shape = &circle;
            }
            fd.density = f.density;
            fd.friction = f.friction;
            fd.restitution = f.bounce;
            fd.isSensor = f.isSensor;
            fd.filter.categoryBits = f.categoryBits;
            fd.filter.maskBits = f.maskBits;
            fd.filter.groupIndex = f.groupIndex;
            fd.userData.pointer = static_cast<uintptr_t>(element);
            pb->body_->CreateFixture(&fd);
        }
    };
    // Held bodies and joints go into the same queue in the order of the calls, so a body comes
    // before the joints that need it.
    if (held_) {
        held_->push_back([this, make = std::function<void()>(std::move(make))]() mutable { afterStep(std::move(make)); });
        return pb;
    }
    afterStep(make);
    return pb;
}

void PhysicsWorld::removeBody(DisplayObject* obj) {
    if (!obj || !obj->body) return;
    auto* pb = static_cast<PhysicsBody*>(obj->body);
    // Cleared at once rather than after the step, so addBody() can hang a new body on the object
    // while the old one still waits to be destroyed.
    obj->body = nullptr;
    destroyBody(pb);
}

// Frees the handles, so any PhysicsJoint pointer kept elsewhere to one of these joints is invalid
// afterwards.
void PhysicsWorld::forgetJointsOf(PhysicsBody* b) {
    // Box2D destroys a body's joints with it; our handles go too.
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(),
                                 [b](const std::unique_ptr<PhysicsJoint>& j) { return j->a_ == b || j->b_ == b; }),
                  joints_.end());
}

void PhysicsWorld::destroyBody(PhysicsBody* pb) {
    // Takes effect before the deferred part: without a display object the body gets no more
    // contact events, step() passes over it, and a creation still waiting does nothing.
    pb->display_ = nullptr;
    // The handlers may be running now (a body dropped from its own collision): they go after
    // the step; without a display object they are not called again.
    afterStep([this, pb]() {
        pb->onCollision = nullptr;
        pb->onPreCollision = nullptr;
        forgetJointsOf(pb);
        if (pb->body_) {
            // DestroyBody ends the body's touching contacts and reports them through EndContact.
            // With the pointer zeroed, collide() finds no owner and returns, so neither side hears
            // of an end caused by removal.
            pb->body_->GetUserData().pointer = 0;
            world_->DestroyBody(pb->body_);
            pb->body_ = nullptr;
        }
        if (pb->type_ == BodyType::Dynamic)
            dynamic_.erase(std::remove(dynamic_.begin(), dynamic_.end(), pb), dynamic_.end());
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (bodies_[i].get() == pb) {
                // Frees pb, so this must stay the last use of it.
                bodies_.erase(bodies_.begin() + static_cast<long>(i));
                break;
            }
        }
    });
}

// Stores a handle for the joint, which is null for one still held. Handles are allocated singly,
// so their addresses stay good as the list grows.
PhysicsJoint* PhysicsWorld::keep(b2Joint* joint, PhysicsBody* a, PhysicsBody* b) {
    auto j = std::make_unique<PhysicsJoint>();
    j->joint_ = joint;
    j->a_ = a;
    j->b_ = b;
    joints_.push_back(std::move(j));
    return joints_.back().get();
}

template <class Make>
PhysicsJoint* PhysicsWorld::jointOf(PhysicsBody* a, PhysicsBody* b, Make make) {
    // A null first body marks a target joint, which pulls against a fixed ground body instead.
    const bool target = a == nullptr;
    // While work is held the caller gets a handle straight away and Box2D's joint is filled in
    // later. If a body is still missing by then, the handle stays without a joint, which
    // setTarget(), setLength() and removeJoint() allow for.
    if (held_ && b) {
        PhysicsJoint* j = keep(nullptr, a, b);
        held_->push_back([this, j, a, b, target, make]() {
            if (!b->body_ || (!target && !a->body_) || isLocked()) return;
            j->joint_ = make();
        });
        return j;
    }
    // Joints made directly are not deferred: Box2D cannot create one while it is stepping, so a
    // call from a contact handler gives null.
    if (!b || !b->body_ || (!target && (!a || !a->body_)) || isLocked()) return nullptr;
    return keep(make(), a, b);
}

// A joint of the given Box2D kind between two bodies at one anchor point.
template <class Def>
PhysicsJoint* PhysicsWorld::anchoredJoint(PhysicsBody* a, PhysicsBody* b, float ax, float ay) {
    // Needed here because jointOf() would read a null first body as a target joint.
    if (!a) return nullptr;
    return jointOf(a, b, [this, a, b, ax, ay]() -> b2Joint* {
        // Initialize turns the world anchor into each body's local coordinates. A body that was
        // moved while switched off must take its kept place first, or the anchor would be measured
        // from where it used to be.
        a->takePendingPlace();
        b->takePendingPlace();
        Def def;
        def.Initialize(a->body_, b->body_, toWorld(ax, ay));
        return world_->CreateJoint(&def);
    });
}

PhysicsJoint* PhysicsWorld::newPivotJoint(PhysicsBody* a, PhysicsBody* b, float ax, float ay) {
    return anchoredJoint<b2RevoluteJointDef>(a, b, ax, ay);
}

PhysicsJoint* PhysicsWorld::newDistanceJoint(PhysicsBody* a, PhysicsBody* b, Point anchorA, Point anchorB,
                                             float frequency, float dampingRatio) {
    if (!a) return nullptr;
    return jointOf(a, b, [this, a, b, anchorA, anchorB, frequency, dampingRatio]() -> b2Joint* {
        a->takePendingPlace();
        b->takePendingPlace();
        b2DistanceJointDef def;
        def.Initialize(a->body_, b->body_, toWorld(anchorA.x, anchorA.y), toWorld(anchorB.x, anchorB.y));
        if (frequency > 0) b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, a->body_, b->body_);
        return world_->CreateJoint(&def);
    });
}

PhysicsJoint* PhysicsWorld::newWeldJoint(PhysicsBody* a, PhysicsBody* b, float ax, float ay) {
    return anchoredJoint<b2WeldJointDef>(a, b, ax, ay);
}

PhysicsJoint* PhysicsWorld::newTargetJoint(PhysicsBody* body, float x, float y, float maxForce, float frequency,
                                           float dampingRatio) {
    return jointOf(nullptr, body, [this, body, x, y, maxForce, frequency, dampingRatio]() -> b2Joint* {
        // The mouse joint grips the body at the point that lies under the target when it is made,
        // so the body must stand in its real place by then.
        body->takePendingPlace();
        // A target joint pulls against a fixed body that no display object stands for.
        b2BodyDef groundDef;
        b2Body* ground = world_->CreateBody(&groundDef);
        b2MouseJointDef def;
        def.bodyA = ground;
        def.bodyB = body->body_;
        def.target = toWorld(x, y);
        // The limit is given per kilogram, so light and heavy bodies follow alike: 100 on a body
        // of 2 kg allows 200 N.
        def.maxForce = maxForce * body->body_->GetMass();
        b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, ground, body->body_);
        return world_->CreateJoint(&def);
    });
}

void PhysicsJoint::setTarget(float x, float y) {
    // The type check guards the cast; on a handle of another kind, or one whose joint is not made
    // yet, the call does nothing.
    if (joint_ && joint_->GetType() == e_mouseJoint) static_cast<b2MouseJoint*>(joint_)->SetTarget(toWorld(x, y));
}

void PhysicsWorld::removeJoint(PhysicsJoint* j) {
    if (!j) return;
    afterStep([this, j]() {
        for (size_t i = 0; i < joints_.size(); ++i) {
            // Until it is found in the list the pointer is only compared, not read.
            if (joints_[i].get() != j) continue;
            // A held joint that was never made has nothing in Box2D.
            if (j->joint_) {
                // Only target joints have no first body, and their ground body was made for them
                // alone. It is noted before the joint goes, since the joint is what leads to it,
                // and destroyed after it, since destroying a body takes its joints along.
                b2Body* ground = j->a_ ? nullptr : j->joint_->GetBodyA();
                world_->DestroyJoint(j->joint_);
                if (ground) world_->DestroyBody(ground);
            }
            joints_.erase(joints_.begin() + static_cast<long>(i));
            return;
        }
    });
}

void PhysicsWorld::step(double dtMs) {
    auto t0 = std::chrono::steady_clock::now();
    double dt = dtMs / 1000.0;
    if (dt > 0) {
        // Equal sub-steps of at most 1/60 s that together cover the frame.
        int n = std::max(1, static_cast<int>(std::ceil(dt * 60.0 - 1e-9)));
        // A frame of 40 ms gives 0.04 * 60 = 2.4, so three sub-steps of 13.3 ms. The small amount
        // taken off keeps a frame of exactly 1/60 s from being rounded up to two.
        float h = static_cast<float>(dt / n);
        for (int i = 0; i < n; ++i) {
            world_->Step(h, 8, 3);
            // Swapped with a kept list, so both keep their room and deferring allocates nothing.
            pending_.swap(deferred_);
            // The world is unlocked here, so a function that calls afterStep() itself has its work
            // done at once, not added to the list being walked.
            for (auto& fn : pending_) fn();
            pending_.clear();
        }
    }
    // Only dynamic bodies are copied back; static and kinematic ones take their place from the
    // display object. Sleeping bodies have not moved, so their objects are left as they are.
    for (PhysicsBody* pb : dynamic_) {
        if (!pb->body_ || !pb->display_ || !pb->body_->IsAwake()) continue;
        if (pb->pending_) {
            // Off but awake: the place it keeps, as the body would hold it.
            pb->display_->x = pb->pendingX_ * kScale;
            pb->display_->y = pb->pendingY_ * kScale;
            pb->display_->rotation = pb->pendingAngle_ * kDeg;
            continue;
        }
        const b2Vec2& p = pb->body_->GetPosition();
        pb->display_->x = p.x * kScale;
        pb->display_->y = p.y * kScale;
        pb->display_->rotation = pb->body_->GetAngle() * kDeg;
    }
    // Real time spent, including the deferred work and the copying back. It is a measurement only
    // and does not feed into the simulation.
    lastStepMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::setActive(bool on) {
    // The direct path avoids wrapping the call in a std::function. In a step it is queued behind
    // the creation of a body made earlier in that step, so switching such a body off works.
    if (!world_.isLocked()) {
        enable(on);
        return;
    }
    world_.afterStep([this, on]() { enable(on); });
}
bool PhysicsBody::isActive() const { return body_ && body_->IsEnabled(); }
// Like the other direct setters below, this does nothing until the Box2D body exists, and the
// value is not remembered for later.
void PhysicsBody::setAwake(bool on) {
    if (body_) body_->SetAwake(on);
}
void PhysicsBody::setFixedRotation(bool on) {
    world_.afterStep([this, on]() {
        takePendingPlace();  // the mass is put back on the body where it stands
        if (body_) body_->SetFixedRotation(on);
    });
}
void PhysicsBody::setGravityScale(float s) {
    if (body_) body_->SetGravityScale(s);
}
void PhysicsBody::setLinearVelocity(float vx, float vy) {
    // Content units per second, scaled to metres per second just as a place is.
    if (body_) body_->SetLinearVelocity(toWorld(vx, vy));
}
void PhysicsBody::linearVelocity(float& vx, float& vy) const {
    b2Vec2 v = body_ ? body_->GetLinearVelocity() : b2Vec2(0, 0);
    vx = v.x * PhysicsWorld::kScale;
    vy = v.y * PhysicsWorld::kScale;
}
void PhysicsBody::setAngularVelocity(float degPerSecond) {
    if (body_) body_->SetAngularVelocity(degPerSecond / kDeg);
}
float PhysicsBody::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDeg : 0.f; }
void PhysicsBody::setLinearDamping(float d) {
    if (body_) body_->SetLinearDamping(d);
}
void PhysicsBody::setAngularDamping(float d) {
    if (body_) body_->SetAngularDamping(d);
}

void PhysicsBody::syncFromDisplay() {
    if (!display_) return;
    if (!world_.isLocked()) {
        // The common case, every frame for every scrolling body: no deferral, no allocation.
        place(display_->x, display_->y, display_->rotation);
        return;
    }
    // Copied now, so the body goes to where the object stood at the time of the call, even if the
    // object moves or is deleted before the step ends.
    float x = display_->x, y = display_->y, r = display_->rotation;
    world_.afterStep([this, x, y, r]() { place(x, y, r); });
}

void PhysicsBody::place(float x, float y, float rotation) {
    if (!body_) return;
    const b2Vec2 p = toWorld(x, y);
    const float angle = rotation / kDeg;
    if (!body_->IsEnabled()) {
        // Off, the body has no proxies: moving it now would only set what switching it on reads.
        pending_ = true;
        // Kept in metres and radians, ready for SetTransform. Several moves while switched off
        // cost one transform, as the last replaces the others.
        pendingX_ = p.x;
        pendingY_ = p.y;
        pendingAngle_ = angle;
        return;
    }
    body_->SetTransform(p, angle);
}

// Whatever reads the body's transform (switching it on, a joint's anchors, its mass centre)
// takes the kept place first.
void PhysicsBody::takePendingPlace() {
    if (!pending_) return;
    pending_ = false;
    if (body_) body_->SetTransform(b2Vec2(pendingX_, pendingY_), pendingAngle_);
}

void PhysicsBody::enable(bool on) {
    if (!body_) return;
    // Enabling creates the collision proxies from the current transform, so the kept place has to
    // be set before it. Switching off needs nothing: place() starts keeping places from then on.
    if (on) takePendingPlace();
    body_->SetEnabled(on);
}

void PhysicsBody::displayMoved() {
    if (!syncing_) syncFromDisplay();
}

void PhysicsBody::displayDeleted() {
    // Unlinked while the display object is still reachable, as destroyBody() forgets it first
    // thing.
    if (display_) display_->body = nullptr;
    world_.destroyBody(this);
}

namespace {
// The impulses Box2D keeps protected, reached through a derived class as C++ allows.
struct RevoluteImpulse : b2RevoluteJoint {
    // Naming the member through the derived class satisfies the access rule, yet the pointer's
    // type belongs to b2RevoluteJoint, so it applies to the plain joint without a cast.
    static const b2Vec2& of(const b2RevoluteJoint& j) { return j.*(&RevoluteImpulse::m_impulse); }
};
struct WeldImpulse : b2WeldJoint {
    static const b2Vec3& of(const b2WeldJoint& j) { return j.*(&WeldImpulse::m_impulse); }
};
struct MouseImpulse : b2MouseJoint {
    static const b2Vec2& of(const b2MouseJoint& j) { return j.*(&MouseImpulse::m_impulse); }
};

// The same, to clear them.
struct ClearRevolute : b2RevoluteJoint {
    static void clear(b2RevoluteJoint& j) {
        j.*(&ClearRevolute::m_impulse) = b2Vec2_zero;
        j.*(&ClearRevolute::m_motorImpulse) = 0.f;
        j.*(&ClearRevolute::m_lowerImpulse) = 0.f;
        j.*(&ClearRevolute::m_upperImpulse) = 0.f;
    }
};
struct ClearWeld : b2WeldJoint {
    static void clear(b2WeldJoint& j) { j.*(&ClearWeld::m_impulse) = b2Vec3(0.f, 0.f, 0.f); }
};
struct ClearMouse : b2MouseJoint {
    static void clear(b2MouseJoint& j) { j.*(&ClearMouse::m_impulse) = b2Vec2_zero; }
};

PhysicsVec vec(const b2Vec2& v) { return PhysicsVec{v.x, v.y}; }
const PhysicsBody* ownerOf(const b2Body* b) {
    return reinterpret_cast<const PhysicsBody*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
}  // namespace

// fixture() copies as many points as Box2D holds, so FixtureState must have room for the largest
// polygon.
static_assert(FixtureState::kMaxPoints == b2_maxPolygonVertices, "a fixture's points are Box2D's");

// Box2D starts each step from the impulses its joints ended the last one with. Clearing them keeps
// a body that is put somewhere new from being pushed by forces of its former position. A joint is
// shared, so the body at its other end is affected too.
void PhysicsBody::clearJointImpulses() {
    for (b2JointEdge* e = body_ ? body_->GetJointList() : nullptr; e; e = e->next) {
        switch (e->joint->GetType()) {
            case e_revoluteJoint:
                ClearRevolute::clear(*static_cast<b2RevoluteJoint*>(e->joint));
                break;
            case e_weldJoint:
                ClearWeld::clear(*static_cast<b2WeldJoint*>(e->joint));
                break;
            case e_mouseJoint:
                ClearMouse::clear(*static_cast<b2MouseJoint*>(e->joint));
                break;
            default:
                break;
        }
    }
}

// Gives metres, radians and metres per second, not display units. A place kept while the body is
// off is reported as its position, although Box2D does not have it yet. Without a Box2D body the
// result is a default BodyState.
BodyState PhysicsBody::state() const {
    BodyState s;
    if (!body_) return s;
    s.position = pending_ ? PhysicsVec{pendingX_, pendingY_} : vec(body_->GetPosition());
    s.velocity = vec(body_->GetLinearVelocity());
    s.angle = pending_ ? pendingAngle_ : body_->GetAngle();
    s.spin = body_->GetAngularVelocity();
    s.enabled = body_->IsEnabled();
    s.awake = body_->IsAwake();
    s.fixedRotation = body_->IsFixedRotation();
    s.gravityScale = body_->GetGravityScale();
    return s;
}

int PhysicsBody::fixtureCount() const {
    int n = 0;
    for (const b2Fixture* f = body_ ? body_->GetFixtureList() : nullptr; f; f = f->GetNext()) ++n;
    return n;
}

// Box2D puts new fixtures at the head of its list, so the index runs backwards: with three
// fixtures, 0 is the one created last. An index past the end gives a default FixtureState.
FixtureState PhysicsBody::fixture(int i) const {
    FixtureState out;
    const b2Fixture* f = body_ ? body_->GetFixtureList() : nullptr;
    for (; f && i > 0; --i) f = f->GetNext();
    if (!f) return out;
    const b2Shape* shape = f->GetShape();
    // For a circle this is its size; for a polygon it is the thin skin Box2D keeps around the
    // outline.
    out.radius = shape->m_radius;
    if (shape->GetType() == b2Shape::e_circle) {
        out.circle = true;
        out.center = vec(static_cast<const b2CircleShape*>(shape)->m_p);
    } else if (shape->GetType() == b2Shape::e_polygon) {
        const auto* p = static_cast<const b2PolygonShape*>(shape);
        out.center = vec(p->m_centroid);
        out.count = p->m_count;
        for (int k = 0; k < p->m_count; ++k) {
            out.points[k] = vec(p->m_vertices[k]);
            out.normals[k] = vec(p->m_normals[k]);
        }
    }
    out.density = f->GetDensity();
    out.friction = f->GetFriction();
    out.restitution = f->GetRestitution();
    return out;
}

int PhysicsBody::jointCount() const {
    int n = 0;
    for (const b2JointEdge* e = body_ ? body_->GetJointList() : nullptr; e; e = e->next) ++n;
    return n;
}

// Indexed like fixture(), newest joint first, with a default JointState past the end. Anchors are
// in each body's local coordinates, in metres, and fields that a kind does not set keep their
// defaults.
JointState PhysicsBody::joint(int i) const {
    JointState out;
    const b2JointEdge* e = body_ ? static_cast<const b2Body*>(body_)->GetJointList() : nullptr;
    for (; e && i > 0; --i) e = e->next;
    if (!e) return out;
    const b2Joint* j = e->joint;
    out.a = ownerOf(const_cast<b2Joint*>(j)->GetBodyA());
    out.b = ownerOf(const_cast<b2Joint*>(j)->GetBodyB());
    switch (j->GetType()) {
        case e_revoluteJoint: {
            const auto* r = static_cast<const b2RevoluteJoint*>(j);
            out.kind = JointState::Kind::Pivot;
            out.anchorA = vec(r->GetLocalAnchorA());
            out.anchorB = vec(r->GetLocalAnchorB());
            out.referenceAngle = r->GetReferenceAngle();
            const b2Vec2& im = RevoluteImpulse::of(*r);
            out.impulse[0] = im.x;
            out.impulse[1] = im.y;
            break;
        }
        case e_weldJoint: {
            const auto* w = static_cast<const b2WeldJoint*>(j);
            out.kind = JointState::Kind::Weld;
            out.anchorA = vec(w->GetLocalAnchorA());
            out.anchorB = vec(w->GetLocalAnchorB());
            out.referenceAngle = w->GetReferenceAngle();
            out.stiffness = w->GetStiffness();
            out.damping = w->GetDamping();
            const b2Vec3& im = WeldImpulse::of(*w);
            out.impulse[0] = im.x;
            out.impulse[1] = im.y;
            out.impulse[2] = im.z;
            break;
        }
        case e_mouseJoint: {
            const auto* m = static_cast<const b2MouseJoint*>(j);
            out.kind = JointState::Kind::Target;
            // The other end is the ground body, which no PhysicsBody stands for.
            out.a = nullptr;
            out.target = vec(m->GetTarget());
            out.maxForce = m->GetMaxForce();
            out.stiffness = m->GetStiffness();
            out.damping = m->GetDamping();
            const b2Vec2& im = MouseImpulse::of(*m);
            out.impulse[0] = im.x;
            out.impulse[1] = im.y;
            break;
        }
        case e_distanceJoint: {
            const auto* d = static_cast<const b2DistanceJoint*>(j);
            out.kind = JointState::Kind::Distance;
            out.anchorA = vec(d->GetLocalAnchorA());
            out.anchorB = vec(d->GetLocalAnchorB());
            out.stiffness = d->GetStiffness();
            out.damping = d->GetDamping();
            break;
        }
        default:
            break;
    }
    return out;
}

void PhysicsJoint::setLength(float length) {
    // Passes over a handle whose joint is not made yet, and the type must be checked before the
    // cast.
    if (!joint_ || joint_->GetType() != e_distanceJoint) return;
    auto* d = static_cast<b2DistanceJoint*>(joint_);
    const float len = length / PhysicsWorld::kScale;
    d->SetLength(len);
    d->SetMinLength(len);
    d->SetMaxLength(len);
}

}  // namespace engine

#include "autoplay/HazardForecast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "autoplay/JointImpulses.h"
#include "autoplay/Motions.h"

namespace autoplay {

namespace {
constexpr float kScale = 30.f;
constexpr float kSawSpin = 150.f * 3.14159265f / 180.f;  // radians per second
// Units a cached chain may be off the ball and still be used; frames run beyond the horizon.
constexpr float kSwingMatch = 0.5f;
constexpr int kSwingSpare = 240;
// Chains whose runs are kept.
constexpr size_t kSwingRuns = 8;

// A chain's links and ball collide with nothing, so they need no fixtures (whose places the
// world would keep up to date every step): each body gets the mass its fixtures would give it,
// summed as Box2D sums them each time a fixture is added (newest first, the centre of mass and
// the velocity moved at each), so the chain swings the same to the bit.
void giveMass(b2Body& body, const Outline& outline) {
    const float density = outline.density;
    if (density <= 0.f) return;  // fixtures without density add no mass
    b2MassData parts[decltype(Outline::polygons)::capacity() + decltype(Outline::circles)::capacity()];
    int n = 0;
    auto add = [&](const b2Shape& shape) {
        shape.ComputeMass(&parts[n++], density);
        b2MassData sum;
        sum.mass = 0.f;
        sum.I = 0.f;
        b2Vec2 centre = b2Vec2_zero;
        for (int i = n - 1; i >= 0; --i) {
            sum.mass += parts[i].mass;
            centre += parts[i].mass * parts[i].center;
            sum.I += parts[i].I;
        }
        if (sum.mass <= 0.f) return;
        centre *= 1.f / sum.mass;
        sum.center = centre;
        body.SetMassData(&sum);
    };
    for (const b2PolygonShape& poly : outline.polygons) add(poly);
    for (const b2CircleShape& c : outline.circles) add(c);
}
}  // namespace

HazardForecast::HazardForecast() : chains_(std::make_shared<Chains>()) {
    // Room for more dangers and leaves than a screen holds over the planner's horizon, so a
    // forecast allocates nothing once play is under way.
    constexpr size_t kHazards = 48, kFrames = 600;
    hazards_.reserve(kHazards);
    span_.reserve(kHazards);
    poses_.reserve(kHazards * kFrames);
    transforms_.reserve(kHazards * kFrames);
}

HazardForecast::Chains::Chains() {
    // Room for the chains' runs up front.
    constexpr size_t kFrames = 600;
    swings.reserve(kSwingRuns);
    spare.resize(kSwingRuns);
    for (std::vector<Pose>& p : spare) p.reserve(kFrames + kSwingSpare);
    spare.reserve(kSwingRuns + 1);
    // The chains' world and its room up front, made once with chains of bodies and joints of
    // every kind a mace has and let go again: Box2D keeps the room of bodies, fixtures, joints
    // and tree nodes it lets go, so the first chain a forecast runs in play allocates nothing.
    world = std::make_unique<b2World>(b2Vec2(0.f, 9.8f));
    constexpr int kRoomBodies = 48;
    bodies.reserve(kRoomBodies);
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2PolygonShape box;
    box.SetAsBox(0.1f, 0.1f);
    b2CircleShape ball;
    ball.m_radius = 0.3f;
    b2Body* last = ground;
    for (int i = 0; i < kRoomBodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.f, 0.2f * static_cast<float>(i));
        b2Body* b = world->CreateBody(&def);
        b2FixtureDef fd;
        fd.density = 1.f;
        fd.filter.maskBits = 0;
        fd.shape = &box;
        b->CreateFixture(&fd);
        fd.shape = &ball;
        b->CreateFixture(&fd);
        switch (i % 3) {
            case 0: {
                b2RevoluteJointDef j;
                j.Initialize(last, b, b->GetPosition());
                world->CreateJoint(&j);
                break;
            }
            case 1: {
                b2WeldJointDef j;
                j.Initialize(last, b, b->GetPosition());
                world->CreateJoint(&j);
                break;
            }
            default: {
                b2MouseJointDef j;
                j.bodyA = ground;
                j.bodyB = b;
                j.target = b->GetPosition();
                j.maxForce = 1.f;
                world->CreateJoint(&j);
                break;
            }
        }
        last = b;
    }
    world->Step(1.f / 60.f, 8, 3);
    while (b2Body* b = world->GetBodyList()) world->DestroyBody(b);
}

void HazardForecast::build(const Situation& s, int frames) {
    frames_ = std::max(1, frames);
    hazards_.clear();
    span_.clear();
    for (const Situation::Hazard& z : s.hazards) hazards_.push_back(&z);
    poses_.assign(hazards_.size() * static_cast<size_t>(frames_), Pose{});
    const float dt = s.dt;
    for (size_t i = 0; i < hazards_.size(); ++i) {
        const Situation::Hazard& z = *hazards_[i];
        Pose* out = &poses_[i * static_cast<size_t>(frames_)];
        Pose p{z.x, z.y, z.angle};
        Ease e = z.ease;
        switch (z.motion) {
            case Situation::Motion::Still:
                for (int k = 0; k < frames_; ++k) out[k] = p;
                break;
            case Situation::Motion::Spin:
                for (int k = 0; k < frames_; ++k) {
                    p.angle += kSawSpin * dt;
                    out[k] = p;
                }
                break;
            case Situation::Motion::Fly:
                for (int k = 0; k < frames_; ++k) {
                    p.y = Motions::fly(e, z.baseY, dt);
                    out[k] = p;
                }
                break;
            case Situation::Motion::Climb:
                for (int k = 0; k < frames_; ++k) {
                    float h = 0.f;
                    if (Motions::climb(e, z.length, dt, h)) p.y = z.top + h;
                    out[k] = p;
                }
                break;
            case Situation::Motion::Pull:
                for (int k = 0; k < frames_; ++k) {
                    p.y = Motions::pull(e, z.baseY, z.length, dt) + z.ballOffset;
                    out[k] = p;
                }
                break;
            case Situation::Motion::Swing:
                if (z.swing >= 0 && z.swing < static_cast<int>(s.swings.size()))
                    swing(s, z, frames_, out);
                else
                    for (int k = 0; k < frames_; ++k) out[k] = p;
                break;
        }
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < frames_; ++k) {
            lo = std::min(lo, out[k].x);
            hi = std::max(hi, out[k].x);
        }
        span_.emplace_back(lo - z.outline.reach, hi + z.outline.reach);
    }
    transforms_.resize(poses_.size());
    // Most dangers keep their angle from frame to frame: its sine and cosine are worked out
    // once for each run of frames with the same angle.
    b2Rot rot(0.f);
    float angle = 0.f;
    for (size_t k = 0; k < poses_.size(); ++k) {
        const Pose& p = poses_[k];
        if (k == 0 || std::memcmp(&p.angle, &angle, sizeof angle) != 0) {
            angle = p.angle;
            rot.Set(angle);
        }
        transforms_[k] = b2Transform(b2Vec2(p.x / kScale, p.y / kScale), rot);
    }
}

void HazardForecast::swing(const Situation& s, const Situation::Hazard& z, int frames, Pose* out) {
    std::vector<SwingRun>& swings = chains_->swings;
    std::vector<std::vector<Pose>>& spare = chains_->spare;
    for (auto it = swings.begin(); it != swings.end(); ++it) {
        if (it->id != z.id) continue;
        const long offset = s.frame - it->frame;
        // Poses are kept where the world stood when they were run; it has scrolled since.
        const float shift = it->scrolled - s.scrolled;
        // The pose of the frame that just ran must be where the ball is now.
        if (offset >= 1 && offset + frames <= static_cast<long>(it->poses.size())) {
            const Pose& then = it->poses[static_cast<size_t>(offset - 1)];
            if (std::hypot(then.x + shift - z.x, then.y - z.y) < kSwingMatch) {
                for (int k = 0; k < frames; ++k) {
                    out[k] = it->poses[static_cast<size_t>(offset + k)];
                    out[k].x += shift;
                }
                return;
            }
        }
        spare.push_back(std::move(it->poses));
        swings.erase(it);
        break;
    }
    // Run further than asked, so later forecasts can take their poses from this one.
    SwingRun run;
    if (!spare.empty()) {
        run.poses = std::move(spare.back());
        spare.pop_back();
    }
    run.id = z.id;
    run.frame = s.frame;
    run.scrolled = s.scrolled;
    run.poses.resize(static_cast<size_t>(frames + kSwingSpare));
    runSwing(s.swings[static_cast<size_t>(z.swing)], static_cast<int>(run.poses.size()), s.dt,
             run.poses.data());
    std::copy(run.poses.begin(), run.poses.begin() + frames, out);
    if (swings.size() >= kSwingRuns) {
        spare.push_back(std::move(swings.front().poses));
        swings.erase(swings.begin());
    }
    swings.push_back(std::move(run));
}

void HazardForecast::runSwing(const Situation::Swing& swing, int frames, float dt, Pose* out) {
    // The chain on its own: its links and ball collide with nothing, so only the joints and
    // gravity move it, as in the game's world. The world is kept from run to run (its bodies
    // made anew), so a run allocates nothing once its room is there.
    b2World* world = chains_->world.get();
    while (b2Body* b = world->GetBodyList()) world->DestroyBody(b);
    // A step of the empty world sets its last step time, so the copied impulses are taken
    // as they are by the first real step (Box2D scales them by the ratio of step times).
    world->Step(dt, 8, 3);
    std::vector<b2Body*>& bodies = chains_->bodies;
    bodies.clear();
    for (const Situation::SwingBody& sb : swing.bodies) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = sb.position;
        def.angle = sb.angle;
        def.linearVelocity = sb.velocity;
        def.angularVelocity = sb.spin;
        b2Body* b = world->CreateBody(&def);
        giveMass(*b, sb.outline);
        bodies.push_back(b);
    }
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    for (const Situation::SwingJoint& j : swing.joints) {
        if (j.b < 0 || j.b >= static_cast<int>(bodies.size())) continue;
        b2Body* b = bodies[static_cast<size_t>(j.b)];
        switch (j.kind) {
            case Situation::SwingJoint::Kind::Pivot: {
                if (j.a < 0) break;
                b2RevoluteJointDef def;
                def.bodyA = bodies[static_cast<size_t>(j.a)];
                def.bodyB = b;
                def.localAnchorA = j.anchorA;
                def.localAnchorB = j.anchorB;
                def.referenceAngle = j.referenceAngle;
                JointImpulses::Revolute::of(*static_cast<b2RevoluteJoint*>(world->CreateJoint(&def))) =
                    b2Vec2(j.impulse.x, j.impulse.y);
                break;
            }
            case Situation::SwingJoint::Kind::Weld: {
                if (j.a < 0) break;
                b2WeldJointDef def;
                def.bodyA = bodies[static_cast<size_t>(j.a)];
                def.bodyB = b;
                def.localAnchorA = j.anchorA;
                def.localAnchorB = j.anchorB;
                def.referenceAngle = j.referenceAngle;
                def.stiffness = j.stiffness;
                def.damping = j.damping;
                JointImpulses::Weld::of(*static_cast<b2WeldJoint*>(world->CreateJoint(&def))) = j.impulse;
                break;
            }
            case Situation::SwingJoint::Kind::Target: {
                // The game made the joint at the link's own origin and moves only its target.
                b2MouseJointDef def;
                def.bodyA = ground;
                def.bodyB = b;
                def.target = b->GetPosition();
                def.maxForce = j.maxForce;
                def.stiffness = j.stiffness;
                def.damping = j.damping;
                auto* mj = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
                mj->SetTarget(j.target);
                JointImpulses::Mouse::of(*mj) = b2Vec2(j.impulse.x, j.impulse.y);
                break;
            }
        }
    }
    b2Body* ball = swing.ball >= 0 ? bodies[static_cast<size_t>(swing.ball)] : nullptr;
    for (int k = 0; k < frames; ++k) {
        world->Step(dt, 8, 3);
        if (ball)
            out[k] = Pose{ball->GetPosition().x * kScale, ball->GetPosition().y * kScale, ball->GetAngle()};
    }
}

}  // namespace autoplay

#include "autoplay/HazardForecast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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
// Runs held at once: the kept ones and those the forecasts sharing them still take poses from.
constexpr size_t kRunRoom = 24;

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
    filled_.reserve(kHazards);
    from_.reserve(kHazards);
    poses_.reserve(kHazards * kFrames);
    transforms_.reserve(kHazards * kFrames);
}

HazardForecast::~HazardForecast() {
    for (const FromRun& f : from_)
        if (f.run >= 0) release(f.run);
}

void HazardForecast::shareChainsWith(HazardForecast& other) {
    // The forecast made so far is worked out whole, then lets go of its runs.
    for (int i = 0; i < count(); ++i) complete(i);
    for (FromRun& f : from_) {
        if (f.run >= 0) release(f.run);
        f.run = -1;
    }
    chains_ = other.chains_;
}

HazardForecast::Chains::Chains() {
    runs.resize(kRunRoom);
    kept.reserve(kSwingRuns + 1);
    for (SwingRun& run : runs) prepareRun(run);
}

void HazardForecast::prepareRun(SwingRun& run) {
    // Room for the run up front, and its own world made once with a chain of bodies and joints
    // of every kind a mace has and let go again: Box2D keeps the room of bodies, fixtures,
    // joints and tree nodes it lets go, so the first chain a forecast runs in play allocates
    // nothing.
    constexpr size_t kFrames = 600;
    run.poses.reserve(kFrames + kSwingSpare);
    run.world = std::make_unique<b2World>(b2Vec2(0.f, 9.8f));
    b2World* world = run.world.get();
    constexpr int kRoomBodies = 48;
    run.bodies.reserve(kRoomBodies);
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
    // The runs the last forecast took poses from are let go (a run stays while kept).
    for (const FromRun& f : from_)
        if (f.run >= 0) release(f.run);
    from_.clear();
    frames_ = std::max(1, frames);
    hazards_.clear();
    span_.clear();
    filled_.clear();
    for (const Situation::Hazard& z : s.hazards) hazards_.push_back(&z);
    poses_.assign(hazards_.size() * static_cast<size_t>(frames_), Pose{});
    transforms_.resize(poses_.size());
    const float dt = s.dt;
    for (size_t i = 0; i < hazards_.size(); ++i) {
        const Situation::Hazard& z = *hazards_[i];
        Pose* out = &poses_[i * static_cast<size_t>(frames_)];
        Pose p{z.x, z.y, z.angle};
        Ease e = z.ease;
        from_.emplace_back();
        if (z.motion == Situation::Motion::Swing && z.swing >= 0 && z.swing < static_cast<int>(s.swings.size())) {
            // Run as far as asked for: nothing is worked out yet.
            from_.back() = swing(s, z, frames_);
            filled_.push_back(0);
            span_.emplace_back(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
            continue;
        }
        switch (z.motion) {
            case Situation::Motion::Still:
            case Situation::Motion::Swing:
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
        }
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < frames_; ++k) {
            lo = std::min(lo, out[k].x);
            hi = std::max(hi, out[k].x);
        }
        span_.emplace_back(lo - z.outline.reach, hi + z.outline.reach);
        filled_.push_back(frames_);
        // Most dangers keep their angle from frame to frame: its sine and cosine are worked out
        // once for each run of frames with the same angle.
        b2Transform* xf = &transforms_[i * static_cast<size_t>(frames_)];
        b2Rot rot(out[0].angle);
        float angle = out[0].angle;
        for (int k = 0; k < frames_; ++k) {
            if (std::memcmp(&out[k].angle, &angle, sizeof angle) != 0) {
                angle = out[k].angle;
                rot.Set(angle);
            }
            xf[k] = b2Transform(b2Vec2(out[k].x / kScale, out[k].y / kScale), rot);
        }
    }
}

void HazardForecast::fill(int i, int k) const {
    const size_t h = static_cast<size_t>(i);
    const FromRun& f = from_[h];
    SwingRun& run = chains_->runs[static_cast<size_t>(f.run)];
    runTo(run, f.offset + k);
    const float reach = hazards_[h]->outline.reach;
    Pose* out = &poses_[h * static_cast<size_t>(frames_)];
    b2Transform* xf = &transforms_[h * static_cast<size_t>(frames_)];
    std::pair<float, float>& span = span_[h];
    for (int j = filled_[h]; j <= k; ++j) {
        Pose p = run.poses[static_cast<size_t>(f.offset + j)];
        // Poses are kept where the world stood when they were run; it has scrolled since.
        if (!f.fresh) p.x += f.shift;
        out[j] = p;
        span.first = std::min(span.first, p.x - reach);
        span.second = std::max(span.second, p.x + reach);
        xf[j] = b2Transform(b2Vec2(p.x / kScale, p.y / kScale), b2Rot(p.angle));
    }
    filled_[h] = k + 1;
}

void HazardForecast::release(int run) {
    SwingRun& r = chains_->runs[static_cast<size_t>(run)];
    --r.users;
}

HazardForecast::FromRun HazardForecast::swing(const Situation& s, const Situation::Hazard& z, int frames) {
    Chains& chains = *chains_;
    for (size_t n = 0; n < chains.kept.size(); ++n) {
        const int k = chains.kept[n];
        SwingRun& run = chains.runs[static_cast<size_t>(k)];
        if (run.id != z.id) continue;
        const long offset = s.frame - run.frame;
        // Poses are kept where the world stood when they were run; it has scrolled since.
        const float shift = run.scrolled - s.scrolled;
        // The pose of the frame that just ran must be where the ball is now.
        if (offset >= 1 && offset + frames <= run.length) {
            runTo(run, offset - 1);
            const Pose& then = run.poses[static_cast<size_t>(offset - 1)];
            if (std::hypot(then.x + shift - z.x, then.y - z.y) < kSwingMatch) {
                ++run.users;
                return FromRun{k, offset, shift, false};
            }
        }
        release(k);
        chains.kept.erase(chains.kept.begin() + static_cast<long>(n));
        break;
    }
    // Run further than asked, so later forecasts can take their poses from this one.
    int slot = -1;
    for (size_t n = 0; n < chains.runs.size() && slot < 0; ++n)
        if (chains.runs[n].users == 0) slot = static_cast<int>(n);
    if (slot < 0) {
        // More chains in use than the room made for them (none of the shipped levels comes
        // near): room for one more.
        slot = static_cast<int>(chains.runs.size());
        chains.runs.emplace_back();
        prepareRun(chains.runs.back());
    }
    SwingRun& run = chains.runs[static_cast<size_t>(slot)];
    startSwing(run, s.swings[static_cast<size_t>(z.swing)], s.dt);
    run.id = z.id;
    run.frame = s.frame;
    run.scrolled = s.scrolled;
    run.length = frames + kSwingSpare;
    run.users = 2;  // kept, and this forecast's
    if (chains.kept.size() >= kSwingRuns) {
        release(chains.kept.front());
        chains.kept.erase(chains.kept.begin());
    }
    chains.kept.push_back(slot);
    return FromRun{slot, 0, 0.f, true};
}

void HazardForecast::runTo(SwingRun& run, long n) const {
    while (static_cast<long>(run.poses.size()) <= n && static_cast<int>(run.poses.size()) < run.length) {
        run.world->Step(run.dt, 8, 3);
        const b2Body* ball = run.ball;
        run.poses.push_back(ball ? Pose{ball->GetPosition().x * kScale, ball->GetPosition().y * kScale, ball->GetAngle()}
                                 : Pose{});
    }
}

void HazardForecast::startSwing(SwingRun& run, const Situation::Swing& swing, float dt) {
    // The chain on its own: its links and ball collide with nothing, so only the joints and
    // gravity move it, as in the game's world. The run's world is kept from run to run (its
    // bodies made anew), so a run allocates nothing once its room is there.
    b2World* world = run.world.get();
    while (b2Body* b = world->GetBodyList()) world->DestroyBody(b);
    run.poses.clear();
    run.dt = dt;
    // A step of the empty world sets its last step time, so the copied impulses are taken
    // as they are by the first real step (Box2D scales them by the ratio of step times).
    world->Step(dt, 8, 3);
    std::vector<b2Body*>& bodies = run.bodies;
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
    run.ball = swing.ball >= 0 ? bodies[static_cast<size_t>(swing.ball)] : nullptr;
}

}  // namespace autoplay

#include "autoplay/PlanWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>

#include "autoplay/Motions.h"

namespace autoplay {

namespace {
// World units per metre: lengths and speeds are divided by it on the way into the physics and
// multiplied on the way out. y grows downward, so the hop speed of −240 is 8 m/s upward.
constexpr float kScale = 30.f;
constexpr float kIdleRollLimit = 100.f;
constexpr float kLongIdle = 5.f;
constexpr float kHopSpeed = -240.f, kHopSecond = -150.f, kHopDelay = 0.5f;
constexpr float kTopTolerance = 5.f;
constexpr float kFallDelay = 0.3f;
constexpr float kDrain = 4.f, kLeafEnergy = 4.f, kCreatureEnergy = 20.f;
constexpr float kEmpty = 0.1f;

b2Vec2 metres(float x, float y) { return b2Vec2(x / kScale, y / kScale); }

// How far from the edge a distance worked out here must be for its answer to stand without
// Box2D's: far more than either's rounding, far less than any margin kept from a danger.
constexpr float kClear = 1e-3f;

}  // namespace

bool PlanWorld::overlaps(const b2CircleShape& probe, const b2Transform& at, const Outline& o, const b2Transform& xf) {
    // Where the circle's centre is clearly inside or outside the reach of a shape, the answer
    // comes from its distance to the shape's core, worked out directly; only near the edge is
    // Box2D's distance run.
    const b2Vec2 q = b2MulT(xf, b2Mul(at, probe.m_p));
    for (const b2PolygonShape& p : o.polygons) {
        const float reach = probe.m_radius + p.m_radius;
        float beyond = -b2_maxFloat;
        for (int i = 0; i < p.m_count; ++i) beyond = b2Max(beyond, b2Dot(p.m_normals[i], q - p.m_vertices[i]));
        // A point's distance from a convex core is at least how far it lies beyond any face.
        if (beyond > reach + kClear) continue;
        if (beyond <= 0.f) return true;  // inside the core
        float nearest = b2_maxFloat;
        for (int i = 0; i < p.m_count; ++i) {
            const b2Vec2 a = p.m_vertices[i], e = p.m_vertices[i + 1 < p.m_count ? i + 1 : 0] - a;
            const float ee = b2Dot(e, e);
            const float t = ee > 0.f ? b2Clamp(b2Dot(q - a, e) / ee, 0.f, 1.f) : 0.f;
            const b2Vec2 d = q - a - t * e;
            nearest = b2Min(nearest, b2Dot(d, d));
        }
        const float distance = std::sqrt(nearest);
        if (distance < reach - kClear) return true;
        if (distance <= reach + kClear && b2TestOverlap(&probe, 0, &p, 0, at, xf)) return true;
    }
    for (const b2CircleShape& c : o.circles) {
        const float reach = probe.m_radius + c.m_radius;
        const float distance = b2Distance(q, c.m_p);
        if (distance < reach - kClear) return true;
        if (distance <= reach + kClear && b2TestOverlap(&probe, 0, &c, 0, at, xf)) return true;
    }
    return false;
}

PlanWorld::PlanWorld() {
    // Room for more rocks than a screen holds, so loading a plan allocates nothing.
    rocks_.reserve(64);
    rockBoxes_.reserve(64);
    movingOf_.reserve(64);
    // One more than the rocks, for the closing index that load adds after the last rock.
    rockShapes_.reserve(65);
    shapes_.reserve(64 * 6);
    contacts_.reserve(64);
}

PlanWorld::~PlanWorld() = default;

void PlanWorld::load(const Situation& s, const HazardForecast& forecast) {
    forecast_ = &forecast;
    dt_ = s.dt;
    pinnedX_ = s.hero.pinnedX;
    fallMargin_ = s.hero.fallMargin;
    bottom_ = s.bottom;
    radius_ = s.hero.radius;
    draining_ = s.draining;
    // The hero's mass as Box2D works it out for a circle at the body's origin.
    heroShape_ = b2CircleShape();
    heroShape_.m_radius = s.hero.radius / kScale;
    mass_ = s.hero.density * b2_pi * heroShape_.m_radius * heroShape_.m_radius;
    invMass_ = mass_ > 0.f ? 1.f / mass_ : 0.f;
    const float inertia = mass_ * (0.5f * heroShape_.m_radius * heroShape_.m_radius);
    invI_ = inertia > 0.f && !s.hero.fixedRotation ? 1.f / inertia : 0.f;
    gravityScale_ = s.hero.gravityScale;
    heroFriction_ = s.hero.friction;
    // Box2D scales the impulses it starts a step from by the ratio of step lengths.
    const float invDt = 1.f / dt_;
    dtRatio_ = invDt * dt_;

    rocks_ = s.rocks;
    rockBoxes_.clear();
    movingOf_.clear();
    shapes_.clear();
    rockShapes_.clear();
    State& st = initial_;
    st = State{};
    b2Transform origin;
    origin.SetIdentity();
    for (size_t i = 0; i < rocks_.size(); ++i) {
        const Situation::Rock& r = rocks_[i];
        rockShapes_.push_back(static_cast<int>(shapes_.size()));
        auto add = [&](Shape sh) {
            sh.rock = static_cast<int>(i);
            sh.friction = r.outline.friction;
            sh.restitution = r.outline.restitution;
            sh.shape->ComputeAABB(&sh.box, origin, 0);
            shapes_.push_back(sh);
        };
        // (The shapes point into rocks_, which keeps its place until the next load.)
        for (const b2PolygonShape& p : r.outline.polygons) {
            Shape sh;
            sh.shape = &p;
            add(sh);
        }
        for (const b2CircleShape& c : r.outline.circles) {
            Shape sh;
            sh.circle = true;
            sh.shape = &c;
            add(sh);
        }
        b2AABB box;
        box.lowerBound = b2Vec2(1e9f, 1e9f);
        box.upperBound = b2Vec2(-1e9f, -1e9f);
        const b2Vec2 at = metres(r.x, r.y);
        for (size_t k = static_cast<size_t>(rockShapes_.back()); k < shapes_.size(); ++k) {
            b2AABB fb = shapes_[k].box;
            fb.lowerBound += at;
            fb.upperBound += at;
            box.Combine(fb);
        }
        rockBoxes_.push_back(box);
        movingOf_.push_back(-1);
        if ((r.floating || r.falling || r.fallIn >= 0.f) && st.movingCount < kMaxMoving) {
            movingOf_.back() = st.movingCount;
            MovingRock& m = st.moving[static_cast<size_t>(st.movingCount++)];
            m.body = static_cast<int>(i);
            m.y = r.y;
            m.floatEase = r.floatEase;
            m.fallEase = r.fallEase;
            m.floating = r.floating;
            m.falling = r.falling;
            m.fallIn = r.fallIn;
        }
    }
    rockShapes_.push_back(static_cast<int>(shapes_.size()));
    rockColumns_.build(
        static_cast<int>(rockBoxes_.size()), [&](int i) { return rockBoxes_[static_cast<size_t>(i)].lowerBound.x; },
        [&](int i) { return rockBoxes_[static_cast<size_t>(i)].upperBound.x; }, 1.f);
    hazardColumns_.build(
        forecast.count(),
        // (A chain not yet run far may be anywhere: its whole run is not worked out for this.)
        [&](int i) { return forecast.known(i) ? forecast.minX(i) : -std::numeric_limits<float>::infinity(); },
        [&](int i) { return forecast.known(i) ? forecast.maxX(i) : std::numeric_limits<float>::infinity(); }, 30.f);

    st.pos = metres(s.hero.x, s.hero.y);
    st.vel = metres(s.hero.vx, s.hero.vy);
    st.angle = s.hero.angle;
    st.spin = s.hero.spin;
    st.awake = s.hero.awake;
    st.mode = s.hero.mode;
    st.rollBack = s.hero.rollBack;
    st.idleTime = s.hero.idleTime;
    st.heroX = s.hero.x;
    st.scroll = 0.f;
    st.speed = s.speed;
    st.energy = s.energy;
    probe_.m_radius = radius_ / kScale;
}

// The rock's y in this state: from its moving slot if it has one, otherwise as loaded.
float PlanWorld::rockTop(const State& st, int i) const {
    const int k = movingOf_[static_cast<size_t>(i)];
    return k >= 0 ? st.moving[static_cast<size_t>(k)].y : rocks_[static_cast<size_t>(i)].y;
}

void PlanWorld::jump(State& st, float press) const {
    st.vel = metres(kJumpX * press, kJumpY * press);
    st.awake = true;
    st.mode = Situation::Mode::Jump;
}

// A jump leaves Idle and a landing brings it back, so a second release in the air is refused. The
// speed limit covers the hero that is still Idle but has dropped off a rock and is already falling
// too fast.
bool PlanWorld::canJump(const State& st) const {
    return !st.dead && st.mode == Situation::Mode::Idle && !fallenOff(st) &&
           st.vel.y * kScale < kMaxFallSpeedForJump;
}

void PlanWorld::frame(State& st, float press) {
    if (st.dead) return;
    const float dt = dt_;
    st.landed = false;
    // The update walk: the world scrolls by the speed handed down last frame; a hero below the
    // bottom is dead.
    st.scroll -= st.speed * dt;
    if (fallenOff(st)) {
        st.dead = true;
        return;
    }
    // The hero's own frame: the long-idle hop, then back to its pinned x.
    if (st.mode == Situation::Mode::Idle) {
        st.idleTime += dt;
        if (st.idleTime >= kLongIdle) {
            st.idleTime = 0.f;
            st.vel = metres(0.f, kHopSpeed);
            st.awake = true;
            st.hopIn = kHopDelay;
        }
    } else if (st.mode != Situation::Mode::Stop) {
        st.idleTime = 0.f;
    }
    if (st.heroX != pinnedX_) {
        st.heroX = pinnedX_;
        float vx = st.vel.x * kScale;
        if (st.mode == Situation::Mode::Idle) {
            st.rollBack += vx * dt;
            if (std::fabs(st.rollBack) >= kIdleRollLimit) {
                vx = 0.f;
                st.rollBack = 0.f;
                st.vel.x = 0.f;
            }
        }
        st.speed = -vx;
    }
    st.pos.x = (st.heroX + st.scroll) / kScale;
    // The rocks' own frames: floating and falling.
    for (int i = 0; i < st.movingCount; ++i) {
        MovingRock& m = st.moving[static_cast<size_t>(i)];
        if (m.gone) continue;
        const Situation::Rock& r = rocks_[static_cast<size_t>(m.body)];
        if (m.floating) m.y = Motions::floatRock(m.floatEase, r.baseY, dt);
        if (m.falling) {
            m.y = Motions::fallRock(m.fallEase, dt);
            if (m.y > bottom_) m.gone = true;
        }
    }

    if (nearRock(st)) {
        if (st.awake) {
            step(st);
        } else {
            // A sleeping body stays where it is (its x still follows the scroll).
            st.vel.SetZero();
            st.spin = 0.f;
        }
    } else {
        freeFlight(st);
        st.touchCount = 0;
    }
    st.heroX = st.pos.x * kScale - st.scroll;
    hazards(st);

    // The release, after the step as the game delivers touches.
    if (press > 0.f && canJump(st)) jump(st, press);
    // Delayed calls: the second push of the hop and the start of a fall.
    if (st.hopIn >= 0.f) {
        st.hopIn -= dt;
        if (st.hopIn < 1e-4f) {
            st.hopIn = -1.f;
            if (st.mode == Situation::Mode::Idle) {
                st.vel = metres(0.f, kHopSecond);
                st.awake = true;
            }
        }
    }
    for (int i = 0; i < st.movingCount; ++i) {
        MovingRock& m = st.moving[static_cast<size_t>(i)];
        if (m.fallIn < 0.f) continue;
        m.fallIn -= dt;
        if (m.fallIn < 1e-4f) {
            m.fallIn = -1.f;
            m.floating = false;
            m.falling = true;
            m.fallEase.t = 0.f;
            m.fallEase.b = m.y;
            m.fallEase.c = bottom_ + 10.f - m.y;
        }
    }
    if (draining_) st.energy -= kDrain * dt;
    if (st.energy <= kEmpty) st.dead = true;
    ++st.frame;
}

bool PlanWorld::nearRock(const State& st) const {
    const float reach = (radius_ + 4.f) / kScale + st.vel.Length() * dt_;
    const b2Vec2 lo(st.pos.x - reach, st.pos.y - reach), hi(st.pos.x + reach, st.pos.y + reach);
    return rockColumns_.any(lo.x, hi.x, [&](int r) {
        const size_t i = static_cast<size_t>(r);
        b2AABB box = rockBoxes_[i];
        if (box.lowerBound.x > hi.x || box.upperBound.x < lo.x) return false;
        if (const int k = movingOf_[i]; k >= 0) {
            const MovingRock& m = st.moving[static_cast<size_t>(k)];
            if (m.gone) box.upperBound.y = box.lowerBound.y - 1.f;
            const float dy = (m.y - rocks_[i].y) / kScale;
            box.lowerBound.y += dy;
            box.upperBound.y += dy;
        }
        return box.lowerBound.x <= hi.x && box.upperBound.x >= lo.x && box.lowerBound.y <= hi.y &&
               box.upperBound.y >= lo.y;
    });
}

void PlanWorld::freeFlight(State& st) const {
    // Box2D's island step for a body touching nothing, operation for operation.
    const float h = dt_;
    const b2Vec2 gravity(0.f, 9.8f);
    b2Vec2 v = st.vel;
    // Gravity goes into the velocity before the position moves: from rest, with scale 1 and 0.02
    // s, the speed becomes 0.196 m/s and the fall of this very step is 0.00392 m. Regrouping the
    // products could change the last bits and let a long plan drift from the real run.
    v += h * invMass_ * (gravityScale_ * mass_ * gravity);
    float w = st.spin;
    b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared)
        v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    st.pos += h * v;
    st.angle += h * w;
    st.vel = v;
    st.spin = w;
}

bool PlanWorld::rockGone(const State& st, int rock) const {
    const int k = movingOf_[static_cast<size_t>(rock)];
    return k >= 0 && st.moving[static_cast<size_t>(k)].gone;
}

// Rocks do not turn here and keep their loaded x; only y follows the state.
b2Transform PlanWorld::rockTransform(const State& st, int rock) const {
    b2Transform xf;
    xf.SetIdentity();
    const Situation::Rock& r = rocks_[static_cast<size_t>(rock)];
    xf.p = metres(r.x, rockTop(st, rock));
    return xf;
}

void PlanWorld::addContacts(const State& st, const b2Vec2& lo, const b2Vec2& hi) {
    rockColumns_.any(lo.x, hi.x, [&](int rock) {
        const size_t i = static_cast<size_t>(rock);
        const b2AABB& whole = rockBoxes_[i];
        if (whole.lowerBound.x > hi.x || whole.upperBound.x < lo.x) return false;
        const float dy = (rockTop(st, rock) - rocks_[i].y) / kScale;
        if (whole.lowerBound.x > hi.x || whole.upperBound.x < lo.x || whole.lowerBound.y + dy > hi.y ||
            whole.upperBound.y + dy < lo.y || rockGone(st, rock))
            return false;
        const b2Vec2 at = rockTransform(st, rock).p;
        for (int k = rockShapes_[i]; k < rockShapes_[i + 1]; ++k) {
            const Shape& sh = shapes_[static_cast<size_t>(k)];
            if (sh.box.lowerBound.x + at.x > hi.x || sh.box.upperBound.x + at.x < lo.x ||
                sh.box.lowerBound.y + at.y > hi.y || sh.box.upperBound.y + at.y < lo.y)
                continue;
            bool known = false;
            for (const Contact& c : contacts_) known = known || c.shape == k;
            if (known) continue;
            Contact c;
            c.shape = k;
            c.manifold.pointCount = 0;
            c.friction = b2MixFriction(sh.friction, heroFriction_);
            c.restitution = b2MixRestitution(sh.restitution, 0.f);
            contacts_.push_back(c);
        }
        return false;
    });
}

// Works out the contact afresh with the hero at heroAt, carries over the impulses of points that
// are still there, and applies the game's rules when a touch begins. It changes the state's mode
// and falling rocks, so it must see contacts carried from the last step already marked as
// touching.
void PlanWorld::update(State& st, Contact& c, const b2Vec2& heroAt, const b2Vec2& heroVel) {
    const Shape& sh = shapes_[static_cast<size_t>(c.shape)];
    const b2Manifold old = c.manifold;
    c.enabled = true;
    const bool was = c.touching;
    const b2Transform xfA = rockTransform(st, sh.rock);
    b2Transform xfB;
    xfB.SetIdentity();
    xfB.p = heroAt;
    if (sh.circle)
        b2CollideCircles(&c.manifold, static_cast<const b2CircleShape*>(sh.shape), xfA, &heroShape_, xfB);
    else
        b2CollidePolygonAndCircle(&c.manifold, static_cast<const b2PolygonShape*>(sh.shape), xfA, &heroShape_,
                                  xfB);
    c.touching = c.manifold.pointCount > 0;
    for (int i = 0; i < c.manifold.pointCount; ++i) {
        b2ManifoldPoint& p = c.manifold.points[i];
        p.normalImpulse = 0.f;
        p.tangentImpulse = 0.f;
        for (int j = 0; j < old.pointCount; ++j)
            if (old.points[j].id.key == p.id.key) {
                p.normalImpulse = old.points[j].normalImpulse;
                p.tangentImpulse = old.points[j].tangentImpulse;
                break;
            }
    }
    if (was || !c.touching) return;
    // A contact begins: a landing when the hero comes down in a jump, and a floating rock
    // stood on from above starts to fall.
    if (heroVel.y >= 0.f && st.mode == Situation::Mode::Jump) {
        st.mode = Situation::Mode::Idle;
        st.landed = true;
        st.landedOn = sh.rock;
    }
    for (int i = 0; i < st.movingCount; ++i) {
        MovingRock& m = st.moving[static_cast<size_t>(i)];
        // A rock already falling or counting down is passed over, so a second touch does not
        // restart its delay. It goes on floating until the delay is over.
        if (m.body != sh.rock || !m.floating || m.falling || m.fallIn >= 0.f) continue;
        b2WorldManifold wm;
        wm.Initialize(&c.manifold, xfA, sh.shape->m_radius, xfB,
                      heroShape_.m_radius);
        // Depth of the contact below the rock's y. For a rock at 300, a point at 302 gives 2 and
        // starts the countdown, while a point at 320 on its side gives 20 and does not.
        const float localY = wm.points[0].y * kScale - m.y;
        if (localY < kTopTolerance) m.fallIn = kFallDelay;
    }
}

namespace {
// Box2D's contact solver for one dynamic body (B, the hero) against static shapes (A): every
// manifold between a circle and a polygon or a circle has one point.
// (No member initializers: a step's array of them is not filled in each frame; each is set to
// HeroConstraint{}, all zero, when it is taken.)
struct HeroConstraint {
    b2Vec2 normal, rB;
    float normalMass, tangentMass, velocityBias;
    float normalImpulse, tangentImpulse;
    float friction, restitution;
    // For the position passes.
    b2Manifold::Type type;
    b2Vec2 localNormal, localPoint, localPointB;
    float radiusA, radiusB;
    b2Vec2 rockAt;
};

// Fills in what stays fixed during the velocity passes, for the hero at c. The radii and the
// restitution must already be set in the constraint.
void initVelocity(HeroConstraint& k, const b2Manifold& m, const b2Transform& xfA, const b2Vec2& c,
                  const b2Vec2& v, float w, float invMass, float invI) {
    b2Transform xfB;
    xfB.SetIdentity();
    xfB.p = c;
    b2WorldManifold wm;
    wm.Initialize(&m, xfA, k.radiusA, xfB, k.radiusB);
    k.normal = wm.normal;
    k.rB = wm.points[0] - c;
    const float rnB = b2Cross(k.rB, k.normal);
    // The impulse for one unit of speed change is the inverse of this. On a circle the normal runs
    // through the centre, so the arm adds nothing and normalMass is about the hero's mass; along
    // the tangent a freely turning hero gives about a third of it.
    const float kNormal = invMass + invI * rnB * rnB;
    k.normalMass = kNormal > 0.f ? 1.f / kNormal : 0.f;
    const b2Vec2 tangent = b2Cross(k.normal, 1.f);
    const float rtB = b2Cross(k.rB, tangent);
    const float kTangent = invMass + invI * rtB * rtB;
    k.tangentMass = kTangent > 0.f ? 1.f / kTangent : 0.f;
    k.velocityBias = 0.f;
    // Closing speeds up to 1 m/s get no bounce, so a resting hero does not jitter. With
    // restitution 0.5, closing at 4 m/s sets a bias of 2, the speed at which it should leave.
    const float vRel = b2Dot(k.normal, v + b2Cross(w, k.rB));
    // The restitution threshold every fixture is made with.
    if (vRel < -1.f * b2_lengthUnitsPerMeter) k.velocityBias = -k.restitution * vRel;
}

// Friction is solved first, limited by the normal impulse gathered so far, and the normal last, so
// that keeping out of the rock has the final say in each pass.
void solveVelocity(HeroConstraint& k, b2Vec2& v, float& w, float invMass, float invI) {
    const b2Vec2 tangent = b2Cross(k.normal, 1.f);
    {
        const b2Vec2 dv = v + b2Cross(w, k.rB);
        const float vt = b2Dot(dv, tangent) - 0.f;
        float lambda = k.tangentMass * (-vt);
        const float maxFriction = k.friction * k.normalImpulse;
        // With friction 0.5 and a normal total of 2 the limit is 1: a tangent total of 0.8 asked
        // to grow by 0.5 stops at 1, and only 0.2 is applied.
        const float newImpulse = b2Clamp(k.tangentImpulse + lambda, -maxFriction, maxFriction);
        lambda = newImpulse - k.tangentImpulse;
        k.tangentImpulse = newImpulse;
        const b2Vec2 P = lambda * tangent;
        v += invMass * P;
        w += invI * b2Cross(k.rB, P);
    }
    {
        const b2Vec2 dv = v + b2Cross(w, k.rB);
        const float vn = b2Dot(dv, k.normal);
        float lambda = -k.normalMass * (vn - k.velocityBias);
        // The total may not go below zero, as a rock cannot pull, but a single change may be
        // negative: a total of 3 with a change of −1 takes back part of an earlier push.
        const float newImpulse = b2Max(k.normalImpulse + lambda, 0.f);
        lambda = newImpulse - k.normalImpulse;
        k.normalImpulse = newImpulse;
        const b2Vec2 P = lambda * k.normal;
        v += invMass * P;
        w += invI * b2Cross(k.rB, P);
    }
}

// Compares bits, so 0 and −0 count as different, which == would not notice.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The velocity passes over the constraints. A pass that changes nothing, to the last bit, is
// followed by passes that change nothing: the rest are not run.
void solveVelocities(HeroConstraint* ks, int n, b2Vec2& v, float& w, float invMass, float invI, int iterations) {
    for (int it = 0; it < iterations; ++it) {
        const b2Vec2 v0 = v;
        const float w0 = w;
        bool still = true;
        for (int j = 0; j < n; ++j) {
            const float normal0 = ks[j].normalImpulse, tangent0 = ks[j].tangentImpulse;
            solveVelocity(ks[j], v, w, invMass, invI);
            // The impulses are compared as well as the velocity, because changes at two contacts
            // can cancel out in the velocity and still matter to the next pass.
            still = still && same(normal0, ks[j].normalImpulse) && same(tangent0, ks[j].tangentImpulse);
        }
        if (still && same(v0.x, v.x) && same(v0.y, v.y) && same(w0, w)) break;
    }
}

// One position pass over a constraint (b2PositionSolverManifold and the correction after it);
// answers the separation it found.
float solvePosition(const HeroConstraint& k, b2Vec2& c, float& a, float invMass, float invI, float baumgarte) {
    b2Transform xfA;
    xfA.SetIdentity();
    xfA.p = k.rockAt;
    b2Transform xfB;
    xfB.SetIdentity();
    xfB.p = c;
    b2Vec2 normal, point;
    float separation = 0.f;
    switch (k.type) {
        case b2Manifold::e_circles: {
            const b2Vec2 pointA = b2Mul(xfA, k.localPoint);
            const b2Vec2 pointB = b2Mul(xfB, k.localPointB);
            normal = pointB - pointA;
            normal.Normalize();
            point = 0.5f * (pointA + pointB);
            separation = b2Dot(pointB - pointA, normal) - k.radiusA - k.radiusB;
            break;
        }
        case b2Manifold::e_faceA: {
            normal = b2Mul(xfA.q, k.localNormal);
            const b2Vec2 planePoint = b2Mul(xfA, k.localPoint);
            const b2Vec2 clipPoint = b2Mul(xfB, k.localPointB);
            separation = b2Dot(clipPoint - planePoint, normal) - k.radiusA - k.radiusB;
            point = clipPoint;
            break;
        }
        case b2Manifold::e_faceB: {
            normal = b2Mul(xfB.q, k.localNormal);
            const b2Vec2 planePoint = b2Mul(xfB, k.localPoint);
            const b2Vec2 clipPoint = b2Mul(xfA, k.localPointB);
            separation = b2Dot(clipPoint - planePoint, normal) - k.radiusA - k.radiusB;
            point = clipPoint;
            // Turned to point from the rock to the hero, as in the other cases, so the push below
            // goes outward.
            normal = -normal;
            break;
        }
    }
    const b2Vec2 rB = point - c;
    // Overlap within the slop is left alone, which keeps resting contacts touching; beyond it only
    // a part is corrected per pass. With Box2D's usual slop of 0.005 and a factor of 0.2, a
    // separation of −0.055 moves the hero out by 0.01 m.
    const float C = b2Clamp(baumgarte * (separation + b2_linearSlop), -b2_maxLinearCorrection, 0.f);
    const float rnB = b2Cross(rB, normal);
    const float K = invMass + invI * rnB * rnB;
    const float impulse = K > 0.f ? -C / K : 0.f;
    const b2Vec2 P = impulse * normal;
    c += invMass * P;
    a += invI * b2Cross(rB, P);
    return separation;
}

// The body's move over a step of length h, with Box2D's limits on a step's travel and turn.
void integrate(b2Vec2& c, float& a, b2Vec2& v, float& w, float h) {
    // A cut is written back to v and w, so the hero also keeps the lower speed after this step.
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    c += h * v;
    a += h * w;
}
}  // namespace

bool PlanWorld::apart(const Shape& sh, const b2Vec2& rockAt, const b2Sweep& sweep) const {
    // Box2D's time of impact only finds a touch where the shapes' cores come closer than its
    // target separation (with a tolerance); a hero whose path keeps further than that (and a
    // slop more) from a rock shape gets none, so the search is not run. From a convex core, a
    // point's distance is at least how far it is beyond any one face, and along a straight path
    // that is least at one of the path's ends.
    const float target = b2Max(b2_linearSlop, sh.shape->m_radius + heroShape_.m_radius - 3.f * b2_linearSlop);
    // For a polygon of radius 0.01 and a hero of 0.5, with a slop of 0.005, the target is 0.495
    // and the distance needed is 0.50125.
    const float needed = target + 0.25f * b2_linearSlop + b2_linearSlop;
    const b2Vec2 from = sweep.c0 - rockAt, to = sweep.c - rockAt;
    if (sh.circle) {
        const b2Vec2 centre = static_cast<const b2CircleShape*>(sh.shape)->m_p;
        const b2Vec2 d = to - from;
        const float dd = b2Dot(d, d);
        // The point of the path nearest the circle's centre, as a fraction of the way; a path
        // without length uses its start.
        const float t = dd > 0.f ? b2Clamp(b2Dot(centre - from, d) / dd, 0.f, 1.f) : 0.f;
        return (from + t * d - centre).Length() > needed;
    }
    const auto* p = static_cast<const b2PolygonShape*>(sh.shape);
    for (int i = 0; i < p->m_count; ++i) {
        const float s0 = b2Dot(from - p->m_vertices[i], p->m_normals[i]);
        const float s1 = b2Dot(to - p->m_vertices[i], p->m_normals[i]);
        if (b2Min(s0, s1) > needed) return true;
    }
    // False only means that no single face proves the distance, as can happen near a corner. The
    // full search then decides, so the cost is time and not a wrong result.
    return false;
}

void PlanWorld::step(State& st) {
    constexpr int kVelocityIterations = 8, kPositionIterations = 3, kToiPositionIterations = 20;
    const float h = dt_;
    const float radius = heroShape_.m_radius;
    constexpr int kMaxSolved = 16;
    HeroConstraint ks[kMaxSolved];
    int index[kMaxSolved];
    auto prepare = [&](int n, const Contact& c, bool warm) {
        const Shape& sh = shapes_[static_cast<size_t>(c.shape)];
        HeroConstraint& k = ks[n];
        k = HeroConstraint{};
        k.friction = c.friction;
        k.restitution = c.restitution;
        if (warm) {
            k.normalImpulse = dtRatio_ * c.manifold.points[0].normalImpulse;
            k.tangentImpulse = dtRatio_ * c.manifold.points[0].tangentImpulse;
        }
        k.type = c.manifold.type;
        k.localNormal = c.manifold.localNormal;
        k.localPoint = c.manifold.localPoint;
        k.localPointB = c.manifold.points[0].localPoint;
        k.radiusA = sh.shape->m_radius;
        k.radiusB = radius;
        k.rockAt = rockTransform(st, sh.rock).p;
    };

    // Collide: the contacts near the hero, their manifolds and the impulses kept from the last
    // step.
    contacts_.clear();
    const b2Vec2 r(radius, radius);
    addContacts(st, st.pos - r, st.pos + r);
    // Box2D keeps its contacts newest first: the ones touching since earlier steps go last, in
    // the order they were kept.
    int age = static_cast<int>(contacts_.size());
    for (Contact& c : contacts_) {
        c.toiCount = age++;  // (a sort key until the time of impact pass)
        for (int t = 0; t < st.touchCount; ++t) {
            const Touch& was = st.touches[static_cast<size_t>(t)];
            if (was.shape != c.shape) continue;
            c.touching = true;
            c.manifold.pointCount = 1;
            c.manifold.points[0].id.key = 0;
            c.manifold.points[0].normalImpulse = was.normalImpulse;
            c.manifold.points[0].tangentImpulse = was.tangentImpulse;
            c.toiCount = kMaxTouches * 64 + t;
        }
    }
    std::sort(contacts_.begin(), contacts_.end(),
              [](const Contact& a, const Contact& b) { return a.toiCount < b.toiCount; });
    for (Contact& c : contacts_) {
        c.toiCount = 0;
        update(st, c, st.pos, st.vel);
    }

    // Solve: the velocity and position passes over the touching contacts.
    Body body;
    body.sweep.localCenter.SetZero();
    body.sweep.c0 = body.sweep.c = st.pos;
    body.sweep.a0 = body.sweep.a = st.angle;
    body.sweep.alpha0 = 0.f;
    b2Vec2 v = st.vel;
    float w = st.spin;
    {
        const b2Vec2 gravity(0.f, 9.8f);
        v += h * invMass_ * (gravityScale_ * mass_ * gravity);
        int n = 0;
        for (int i = 0; i < static_cast<int>(contacts_.size()) && n < kMaxSolved; ++i) {
            if (!contacts_[static_cast<size_t>(i)].touching) continue;
            prepare(n, contacts_[static_cast<size_t>(i)], true);
            index[n++] = i;
        }
        b2Vec2 c = body.sweep.c;
        float a = body.sweep.a;
        for (int j = 0; j < n; ++j) {
            b2Transform xfA;
            xfA.SetIdentity();
            xfA.p = ks[j].rockAt;
            initVelocity(ks[j], contacts_[static_cast<size_t>(index[j])].manifold, xfA, c, v, w, invMass_, invI_);
        }
        // Warm start.
        for (int j = 0; j < n; ++j) {
            const HeroConstraint& k = ks[j];
            const b2Vec2 P = k.normalImpulse * k.normal + k.tangentImpulse * b2Cross(k.normal, 1.f);
            w += invI_ * b2Cross(k.rB, P);
            v += invMass_ * P;
        }
        solveVelocities(ks, n, v, w, invMass_, invI_, kVelocityIterations);
        for (int j = 0; j < n; ++j) {
            b2ManifoldPoint& p = contacts_[static_cast<size_t>(index[j])].manifold.points[0];
            p.normalImpulse = ks[j].normalImpulse;
            p.tangentImpulse = ks[j].tangentImpulse;
        }
        integrate(c, a, v, w, h);
        for (int it = 0; it < kPositionIterations; ++it) {
            float minSeparation = 0.f;
            for (int j = 0; j < n; ++j)
                minSeparation = b2Min(minSeparation, solvePosition(ks[j], c, a, invMass_, invI_, b2_baumgarte));
            if (minSeparation >= -3.f * b2_linearSlop) break;
        }
        body.sweep.c = c;
        body.sweep.a = a;
    }

    // Time of impact: the hero is moved back to where its path first meets a rock and the rest
    // of the step is solved from there, as often as that happens.
    auto sweepBox = [&](b2Vec2& lo, b2Vec2& hi) {
        lo = b2Min(body.sweep.c0, body.sweep.c) - r;
        hi = b2Max(body.sweep.c0, body.sweep.c) + r;
    };
    b2Vec2 lo, hi;
    sweepBox(lo, hi);
    addContacts(st, lo, hi);
    b2DistanceProxy heroProxy;
    heroProxy.Set(&heroShape_, 0);
    for (;;) {
        int minIndex = -1;
        float minAlpha = 1.f;
        for (size_t ci = 0; ci < contacts_.size(); ++ci) {
            Contact& c = contacts_[ci];
            if (!c.enabled || c.toiCount > b2_maxSubSteps) continue;
            float alpha = 1.f;
            if (c.toiValid) {
                alpha = c.toi;
            } else if (apart(shapes_[static_cast<size_t>(c.shape)], rockTransform(st, shapes_[static_cast<size_t>(c.shape)].rock).p,
                             body.sweep)) {
                c.toi = 1.f;
                c.toiValid = true;
            } else {
                const Shape& sh = shapes_[static_cast<size_t>(c.shape)];
                const float alpha0 = body.sweep.alpha0;
                b2TOIInput input;
                input.proxyA.Set(sh.shape, 0);
                input.proxyB = heroProxy;
                b2Sweep& rockSweep = input.sweepA;
                rockSweep.localCenter.SetZero();
                rockSweep.c0 = rockSweep.c = rockTransform(st, sh.rock).p;
                rockSweep.a0 = rockSweep.a = 0.f;
                rockSweep.alpha0 = alpha0;
                input.sweepB = body.sweep;
                input.tMax = 1.f;
                b2TOIOutput output;
                b2TimeOfImpact(&output, &input);
                const float beta = output.t;
                alpha = output.state == b2TOIOutput::e_touching ? b2Min(alpha0 + (1.f - alpha0) * beta, 1.f) : 1.f;
                c.toi = alpha;
                c.toiValid = true;
            }
            if (alpha < minAlpha) {
                minIndex = static_cast<int>(ci);
                minAlpha = alpha;
            }
        }
        if (minIndex < 0 || 1.f - 10.f * b2_epsilon < minAlpha) break;
        Contact* minContact = &contacts_[static_cast<size_t>(minIndex)];

        const b2Sweep backup = body.sweep;
        body.sweep.Advance(minAlpha);
        body.sweep.c = body.sweep.c0;
        body.sweep.a = body.sweep.a0;
        update(st, *minContact, body.sweep.c, v);
        minContact->toiValid = false;
        ++minContact->toiCount;
        if (!minContact->enabled || !minContact->touching) {
            minContact->enabled = false;
            body.sweep = backup;
            continue;
        }
        // The island of the impact: the hero, the contact of the impact and every other
        // contact it touches there. Its impulses start from nothing and are not kept.
        prepare(0, *minContact, false);
        index[0] = minIndex;
        int n = 1;
        for (int i = 0; i < static_cast<int>(contacts_.size()) && n < kMaxSolved; ++i) {
            if (i == minIndex) continue;
            Contact& c = contacts_[static_cast<size_t>(i)];
            update(st, c, body.sweep.c, v);
            if (!c.enabled || !c.touching) continue;
            prepare(n, c, false);
            index[n++] = i;
        }
        const float subDt = (1.f - minAlpha) * h;
        b2Vec2 c = body.sweep.c;
        float a = body.sweep.a;
        for (int it = 0; it < kToiPositionIterations; ++it) {
            float minSeparation = 0.f;
            for (int j = 0; j < n; ++j)
                minSeparation = b2Min(minSeparation, solvePosition(ks[j], c, a, invMass_, invI_, b2_toiBaumgarte));
            if (minSeparation >= -1.5f * b2_linearSlop) break;
        }
        body.sweep.c0 = c;
        body.sweep.a0 = a;
        for (int j = 0; j < n; ++j) {
            b2Transform xfA;
            xfA.SetIdentity();
            xfA.p = ks[j].rockAt;
            initVelocity(ks[j], contacts_[static_cast<size_t>(index[j])].manifold, xfA, c, v, w, invMass_, invI_);
        }
        solveVelocities(ks, n, v, w, invMass_, invI_, kVelocityIterations);
        integrate(c, a, v, w, subDt);
        body.sweep.c = c;
        body.sweep.a = a;
        for (Contact& k : contacts_) k.toiValid = false;
        sweepBox(lo, hi);
        addContacts(st, lo, hi);
    }

    st.pos = body.sweep.c;
    st.angle = body.sweep.a;
    st.vel = v;
    st.spin = w;
    // What the next step starts from.
    st.touchCount = 0;
    for (const Contact& c : contacts_)
        if (c.touching && st.touchCount < kMaxTouches) {
            Touch& t = st.touches[static_cast<size_t>(st.touchCount++)];
            t.shape = c.shape;
            t.normalImpulse = c.manifold.points[0].normalImpulse;
            t.tangentImpulse = c.manifold.points[0].tangentImpulse;
        }
}
void PlanWorld::hazards(State& st) {
    if (!forecast_) return;
    const HazardForecast& f = *forecast_;
    const float hx = st.pos.x * kScale, hy = st.pos.y * kScale;
    b2Rot upright;
    upright.SetIdentity();
    const b2Transform at(st.pos, upright);
    const float probeR = radius_ / kScale;
    const float left = hx - radius_ - 12.f, right = hx + radius_ + 12.f;
    hazardColumns_.any(left, right, [&](int i) {
        const Situation::Hazard& z = f.hazard(i);
        const float reach = z.outline.reach + radius_ + closeMargin_ + 4.f;
        const uint64_t bit = i < 64 ? (uint64_t{1} << i) : 0;
        auto near = [&](const HazardForecast::Pose& p) {
            return std::fabs(p.x - hx) <= reach && std::fabs(p.y - hy) <= reach;
        };
        auto apart = [&](float lo, float hi) { return right < lo || left > hi; };
        if (f.known(i)) {
            if (apart(f.minX(i), f.maxX(i))) return false;
        } else if (apart(f.knownMinX(i), f.knownMaxX(i))) {
            // A chain run only so far: whether it passes near in these frames is asked first, and
            // only then its whole run, for where it goes over all of it.
            if (!near(f.pose(i, st.frame)) && !near(f.pose(i, st.frame + 1))) return false;
            if (apart(f.knownMinX(i), f.knownMaxX(i)) && apart(f.minX(i), f.maxX(i))) return false;
        }
        const HazardForecast::Pose& now = f.pose(i, st.frame);
        const HazardForecast::Pose& next = f.pose(i, st.frame + 1);
        if (!near(now) && !near(next)) return false;
        const b2Transform& nowAt = f.transform(i, st.frame);
        const b2Transform& nextAt = f.transform(i, st.frame + 1);
        auto touching = [&](const b2Transform& xf, float margin) {
            probe_.m_radius = probeR + margin / kScale;
            return overlaps(probe_, at, z.outline, xf);
        };
        switch (z.kind) {
            case Situation::HazardKind::Saw:
            case Situation::HazardKind::Mace:
                if (touching(nowAt, dangerMargin_) || touching(nextAt, dangerMargin_))
                    st.dead = true;
                else if (touching(nowAt, closeMargin_))
                    ++st.closeCalls;
                break;
            case Situation::HazardKind::Creature:
                if (!(st.struck & bit) &&
                    (touching(nowAt, dangerMargin_) || touching(nextAt, dangerMargin_))) {
                    st.struck |= bit;
                    ++st.creatures;
                    st.energy -= kCreatureEnergy;
                } else if (!(st.struck & bit) && touching(nowAt, closeMargin_)) {
                    ++st.closeCalls;
                }
                break;
            case Situation::HazardKind::Leaf:
                if (!(st.taken & bit) && touching(nowAt, -1.f)) {
                    st.taken |= bit;
                    ++st.leaves;
                    st.energy = std::min(100.f, st.energy + kLeafEnergy);
                }
                break;
        }
        return false;
    });
    probe_.m_radius = probeR;
}

}  // namespace autoplay

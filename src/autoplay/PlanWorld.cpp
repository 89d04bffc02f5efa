#include "autoplay/PlanWorld.h"

#include <algorithm>
#include <cmath>

#include "autoplay/Motions.h"

namespace autoplay {

namespace {
constexpr float kScale = 30.f;
constexpr float kIdleRollLimit = 100.f;
constexpr float kLongIdle = 5.f;
constexpr float kHopSpeed = -240.f, kHopSecond = -150.f, kHopDelay = 0.5f;
constexpr float kTopTolerance = 5.f;
constexpr float kFallDelay = 0.3f;
constexpr float kDrain = 4.f, kLeafEnergy = 4.f, kCreatureEnergy = 20.f;
constexpr float kEmpty = 0.1f;

b2Vec2 metres(float x, float y) { return b2Vec2(x / kScale, y / kScale); }

bool overlaps(const b2Shape& probe, const b2Transform& at, const Outline& o, const b2Transform& xf) {
    for (const b2PolygonShape& p : o.polygons)
        if (b2TestOverlap(&probe, 0, &p, 0, at, xf)) return true;
    for (const b2CircleShape& c : o.circles)
        if (b2TestOverlap(&probe, 0, &c, 0, at, xf)) return true;
    return false;
}
}  // namespace

// Landings and the floating rocks' top test, as the hero and the rocks judge a contact.
class PlanWorld::Contacts : public b2ContactListener {
public:
    explicit Contacts(PlanWorld& w) : w_(w) {}

    void BeginContact(b2Contact* c) override {
        State* st = w_.current_;
        if (!st) return;
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        if (b->GetBody() == w_.hero_) std::swap(a, b);
        if (a->GetBody() != w_.hero_) return;
        const int rock = static_cast<int>(b->GetBody()->GetUserData().pointer) - 1;
        if (rock < 0) return;
        const b2Vec2 v = w_.hero_->GetLinearVelocity();
        if (v.y >= 0.f && st->mode == Situation::Mode::Jump) {
            st->mode = Situation::Mode::Idle;
            st->landed = true;
            st->landedOn = rock;
        }
        for (int i = 0; i < st->movingCount; ++i) {
            MovingRock& m = st->moving[static_cast<size_t>(i)];
            if (m.body != rock || !m.floating || m.falling || m.fallIn >= 0.f) continue;
            if (c->GetManifold()->pointCount <= 0) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            const float localY = wm.points[0].y * kScale - m.y;
            if (localY < kTopTolerance) m.fallIn = kFallDelay;
        }
    }

private:
    PlanWorld& w_;
};

PlanWorld::PlanWorld() : contacts_(std::make_unique<Contacts>(*this)) {
    // Room for more rocks than a screen holds, so loading a plan allocates nothing.
    rocks_.reserve(64);
    rockBodies_.reserve(64);
    rockBoxes_.reserve(64);
}

PlanWorld::~PlanWorld() {
    if (world_) world_->SetContactListener(nullptr);
}

void PlanWorld::load(const Situation& s, const HazardForecast& forecast) {
    forecast_ = &forecast;
    dt_ = s.dt;
    pinnedX_ = s.hero.pinnedX;
    fallMargin_ = s.hero.fallMargin;
    bottom_ = s.bottom;
    radius_ = s.hero.radius;
    draining_ = s.draining;
    // One world for every plan: its bodies are made anew, its room (Box2D's block and tree
    // storage) is kept, so a plan allocates nothing once play is under way.
    if (!world_) {
        world_ = std::make_unique<b2World>(b2Vec2(0.f, 9.8f));
        world_->SetContactListener(contacts_.get());
    } else {
        while (b2Body* b = world_->GetBodyList()) world_->DestroyBody(b);
    }

    b2BodyDef hd;
    hd.type = b2_dynamicBody;
    hd.position = metres(s.hero.x, s.hero.y);
    hd.angle = s.hero.angle;
    hd.gravityScale = s.hero.gravityScale;
    hd.fixedRotation = s.hero.fixedRotation;
    hero_ = world_->CreateBody(&hd);
    b2CircleShape circle;
    circle.m_radius = s.hero.radius / kScale;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = s.hero.density;
    fd.friction = s.hero.friction;
    fd.restitution = 0.f;
    hero_->CreateFixture(&fd);

    mass_ = hero_->GetMass();
    invMass_ = mass_ > 0.f ? 1.f / mass_ : 0.f;
    gravityScale_ = hero_->GetGravityScale();
    rocks_ = s.rocks;
    rockBodies_.clear();
    rockBoxes_.clear();
    State& st = initial_;
    st = State{};
    for (size_t i = 0; i < rocks_.size(); ++i) {
        const Situation::Rock& r = rocks_[i];
        b2BodyDef rd;
        rd.position = metres(r.x, r.y);
        rd.userData.pointer = static_cast<uintptr_t>(i + 1);
        b2Body* b = world_->CreateBody(&rd);
        b2FixtureDef rf;
        rf.friction = r.outline.friction;
        rf.restitution = r.outline.restitution;
        for (const b2PolygonShape& p : r.outline.polygons) {
            rf.shape = &p;
            b->CreateFixture(&rf);
        }
        for (const b2CircleShape& c : r.outline.circles) {
            rf.shape = &c;
            b->CreateFixture(&rf);
        }
        rockBodies_.push_back(b);
        b2AABB box;
        box.lowerBound = b2Vec2(1e9f, 1e9f);
        box.upperBound = b2Vec2(-1e9f, -1e9f);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB fb;
            f->GetShape()->ComputeAABB(&fb, b->GetTransform(), 0);
            box.Combine(fb);
        }
        rockBoxes_.push_back(box);
        if ((r.floating || r.falling || r.fallIn >= 0.f) && st.movingCount < kMaxMoving) {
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

void PlanWorld::restore(const State& st) {
    // The bodies are handed the state before each step that needs them.
    pushBodies(st);
}

float PlanWorld::rockTop(const State& st, int i) const {
    for (int k = 0; k < st.movingCount; ++k)
        if (st.moving[static_cast<size_t>(k)].body == i) return st.moving[static_cast<size_t>(k)].y;
    return rocks_[static_cast<size_t>(i)].y;
}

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
        pushBodies(st);
        current_ = &st;
        world_->Step(dt, 8, 3);
        current_ = nullptr;
        st.pos = hero_->GetPosition();
        st.vel = hero_->GetLinearVelocity();
        st.angle = hero_->GetAngle();
        st.spin = hero_->GetAngularVelocity();
        st.awake = hero_->IsAwake();
    } else {
        freeFlight(st);
    }
    st.heroX = st.pos.x * kScale - st.scroll;
    hazards(st);

    // The release, after the step as the game delivers touches.
    if (press > 0.f && canJump(st)) {
        st.vel = metres(kJumpX * press, kJumpY * press);
        st.awake = true;
        st.mode = Situation::Mode::Jump;
    }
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
    for (size_t i = 0; i < rockBoxes_.size(); ++i) {
        b2AABB box = rockBoxes_[i];
        for (int k = 0; k < st.movingCount; ++k) {
            const MovingRock& m = st.moving[static_cast<size_t>(k)];
            if (m.body != static_cast<int>(i)) continue;
            if (m.gone) box.upperBound.y = box.lowerBound.y - 1.f;
            const float dy = (m.y - rocks_[i].y) / kScale;
            box.lowerBound.y += dy;
            box.upperBound.y += dy;
        }
        if (box.lowerBound.x <= hi.x && box.upperBound.x >= lo.x && box.lowerBound.y <= hi.y &&
            box.upperBound.y >= lo.y)
            return true;
    }
    return false;
}

void PlanWorld::freeFlight(State& st) const {
    // Box2D's island step for a body touching nothing, operation for operation.
    const float h = dt_;
    const b2Vec2 gravity(0.f, 9.8f);
    b2Vec2 v = st.vel;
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

void PlanWorld::pushBodies(const State& st) {
    hero_->SetTransform(st.pos, st.angle);
    if (st.awake) {
        hero_->SetAwake(true);
        hero_->SetLinearVelocity(st.vel);
        hero_->SetAngularVelocity(st.spin);
    } else {
        hero_->SetAwake(false);
    }
    for (int i = 0; i < st.movingCount; ++i) {
        const MovingRock& m = st.moving[static_cast<size_t>(i)];
        b2Body* b = rockBodies_[static_cast<size_t>(m.body)];
        if (m.gone) {
            if (b->IsEnabled()) b->SetEnabled(false);
            continue;
        }
        if (!b->IsEnabled()) b->SetEnabled(true);
        b->SetTransform(metres(rocks_[static_cast<size_t>(m.body)].x, m.y), 0.f);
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
    for (int i = 0; i < f.count(); ++i) {
        if (hx + radius_ + 12.f < f.minX(i) || hx - radius_ - 12.f > f.maxX(i)) continue;
        const Situation::Hazard& z = f.hazard(i);
        const float reach = z.outline.reach + radius_ + closeMargin_ + 4.f;
        const uint64_t bit = i < 64 ? (uint64_t{1} << i) : 0;
        auto near = [&](const HazardForecast::Pose& p) {
            return std::fabs(p.x - hx) <= reach && std::fabs(p.y - hy) <= reach;
        };
        const HazardForecast::Pose& now = f.pose(i, st.frame);
        const HazardForecast::Pose& next = f.pose(i, st.frame + 1);
        if (!near(now) && !near(next)) continue;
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
    }
    probe_.m_radius = probeR;
}

}  // namespace autoplay

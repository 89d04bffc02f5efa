/*
 * Copies what the player needs from the running game into a Situation: the run's state, the hero,
 * the rocks and the hazards near it. read fills the hero first, because the window that decides
 * which objects are near hangs on the hero's held x, and then walks the object pools one kind at a
 * time. Positions and speeds are turned from metres into content units, while outlines stay in
 * metres as physics shapes. Between calls the reader keeps the times at which falls were first
 * seen pending, and spare chain storage that later reads fill again.
 */
#include "autoplay/SituationReader.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "engine/physics/Physics.h"
#include "game/core/GameContext.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"
#include "game/run/GameView.h"
#include "game/world/Bat.h"
#include "game/world/Energy.h"
#include "game/world/Hero.h"
#include "game/world/Leaf.h"
#include "game/world/Mace.h"
#include "game/world/Rock.h"
#include "game/world/Saw.h"
#include "game/world/Spider.h"

namespace autoplay {

namespace {
// Content units per metre. A body's positions and velocities are multiplied by it and angles are
// not; leaving it out would mix metres with the units used by the view and the screen.
constexpr float kScale = engine::PhysicsWorld::kScale;
// Objects of each list room is kept for (more than a screen holds).
constexpr size_t kRoom = 64;

// The body of a display object, once the world has made it.
const engine::PhysicsBody* bodyOf(const engine::DisplayObject* d) {
    // The cast is unchecked, so a display object's body must be a PhysicsBody here. A missing
    // object, a missing body and one not yet made all come back as null, which callers test once.
    auto* pb = d ? static_cast<const engine::PhysicsBody*>(d->body) : nullptr;
    return pb && pb->made() ? pb : nullptr;
}

bool inPlay(const engine::PhysicsBody* b) { return b && b->isActive(); }

b2Vec2 vec(const engine::PhysicsVec& v) { return b2Vec2(v.x, v.y); }

// Copies up to four polygons and two circles, the room Outline has. A fixture that is neither a
// circle nor has points adds no shape, though as the first fixture it still gives the material.
void copyOutline(const engine::PhysicsBody& b, Outline& out) {
    out.polygons.clear();
    out.circles.clear();
    float reach = 0.f;
    const int n = b.fixtureCount();
    for (int k = 0; k < n; ++k) {
        const engine::FixtureState f = b.fixture(k);
        if (f.circle) {
            b2CircleShape c;
            c.m_p = vec(f.center);
            c.m_radius = f.radius;
            out.circles.push_back(c);
            // The reach is measured per axis from the body's origin, not from the shape's own
            // centre. A circle centred at (0.5, 0) with radius 0.4 reaches 0.9 m, which is 27
            // units at 30 units a metre.
            reach = std::max(reach, std::max(std::fabs(c.m_p.x), std::fabs(c.m_p.y)) + c.m_radius);
        } else if (f.count > 0) {
            // The world's own points, normals and centroid, so the copy is the same shape to the bit.
            b2PolygonShape p;
            p.m_radius = f.radius;
            p.m_centroid = vec(f.center);
            p.m_count = f.count;
            for (int i = 0; i < f.count; ++i) {
                p.m_vertices[i] = vec(f.points[i]);
                p.m_normals[i] = vec(f.normals[i]);
            }
            out.polygons.push_back(p);
            for (int i = 0; i < p.m_count; ++i)
                reach = std::max(reach, std::max(std::fabs(p.m_vertices[i].x), std::fabs(p.m_vertices[i].y)));
        }
        // One outline carries one material, so a second fixture's density, friction and
        // restitution are not kept.
        if (k == 0) {
            out.density = f.density;
            out.friction = f.friction;
            out.restitution = f.restitution;
        }
    }
    out.reach = reach * kScale;
}

template <class A>
Ease easeOf(const A& a) {
    // Only the elapsed time and the duration have the same names in all the animators. The caller
    // fills in b and c, and the delay where there is one; otherwise delaying stays false.
    Ease e;
    e.t = a.t;
    e.d = a.d;
    return e;
}

Situation::Mode modeOf(game::HeroState state) {
    switch (state) {
        case game::HeroState::Jump:
            return Situation::Mode::Jump;
        case game::HeroState::Stop:
            return Situation::Mode::Stop;
        case game::HeroState::Idle:
            break;
    }
    return Situation::Mode::Idle;
}

// Works in two passes: first the links become bodies, then the joints are written as indexes into
// those bodies. order runs in step with swing.bodies, so a position in one is a position in the
// other. Both are emptied first, because the swing may still hold an earlier chain.
void readSwing(const game::Mace& mace, Situation::Swing& swing,
               std::vector<const engine::PhysicsBody*>& order) {
    swing.bodies.clear();
    swing.joints.clear();
    swing.ball = -1;
    order.clear();
    for (engine::Image* link : mace.links) {
        const engine::PhysicsBody* b = bodyOf(link);
        // A link without a body is left out of both lists, which keeps their indexes in step.
        if (!b) continue;
        const engine::BodyState st = b->state();
        Situation::SwingBody sb;
        sb.position = vec(st.position);
        sb.angle = st.angle;
        sb.velocity = vec(st.velocity);
        sb.spin = st.spin;
        copyOutline(*b, sb.outline);
        sb.isBall = link == mace.mace;
        if (sb.isBall) swing.ball = static_cast<int>(swing.bodies.size());
        swing.bodies.push_back(std::move(sb));
        order.push_back(b);
    }
    // Gives -1 for a body outside this chain. The search is linear over the links that have
    // bodies.
    auto indexOf = [&](const engine::PhysicsBody* b) {
        auto it = std::find(order.begin(), order.end(), b);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    for (size_t i = 0; i < order.size(); ++i) {
        const int joints = order[i]->jointCount();
        for (int k = 0; k < joints; ++k) {
            const engine::JointState j = order[i]->joint(k);
            // Two linked bodies both report the joint between them. For a joint from body 0 to
            // body 1, the visit to 0 finds b = 1 and skips it, and the visit to 1 keeps it.
            const int a = j.a ? indexOf(j.a) : -1, b = indexOf(j.b);
            // Each joint once: from its body B's side, or from the chain's side of a target.
            if (b != static_cast<int>(i)) continue;
            Situation::SwingJoint sj;
            sj.a = a;
            sj.b = b;
            sj.impulse = b2Vec3(j.impulse[0], j.impulse[1], j.impulse[2]);
            switch (j.kind) {
                case engine::JointState::Kind::Pivot:
                    sj.kind = Situation::SwingJoint::Kind::Pivot;
                    sj.anchorA = vec(j.anchorA);
                    sj.anchorB = vec(j.anchorB);
                    sj.referenceAngle = j.referenceAngle;
                    break;
                case engine::JointState::Kind::Weld:
                    sj.kind = Situation::SwingJoint::Kind::Weld;
                    sj.anchorA = vec(j.anchorA);
                    sj.anchorB = vec(j.anchorB);
                    sj.referenceAngle = j.referenceAngle;
                    sj.stiffness = j.stiffness;
                    sj.damping = j.damping;
                    break;
                case engine::JointState::Kind::Target:
                    sj.kind = Situation::SwingJoint::Kind::Target;
                    // A target joint pulls its body toward a point in the world, so whatever the
                    // physics side reports as body A is replaced by the -1 that marks this kind.
                    sj.a = -1;
                    sj.target = vec(j.target);
                    sj.maxForce = j.maxForce;
                    sj.stiffness = j.stiffness;
                    sj.damping = j.damping;
                    break;
                default:
                    // Leaves the switch and moves on to the next joint, so a joint of another kind
                    // is dropped rather than stored as the default Pivot.
                    continue;
            }
            // A pivot or weld to a body outside the chain has no index to stand for its other end,
            // and keeping it would leave -1 to be used as a body index.
            if (sj.kind != Situation::SwingJoint::Kind::Target && sj.a < 0) continue;
            swing.joints.push_back(sj);
        }
    }
}
}  // namespace

// Fills out afresh from the view. nowMs must come from the same clock on successive calls, as
// pending falls are timed by the difference between them; ahead is how far past the hero, in
// units, objects are still taken.
void SituationReader::read(const game::GameView& view, double nowMs, Situation& out, float ahead) {
    // Last frame's chains are kept for their room: a frame of play allocates nothing. (Two
    // situations' worth: the player reads into one while a plan holds the other.)
    if (spareSwings_.capacity() < kRoom / 2) spareSwings_.reserve(kRoom / 2);
    // The chains have to be moved out before clear(), which would otherwise destroy them along
    // with the room their vectors hold.
    for (Situation::Swing& sw : out.swings) spareSwings_.push_back(std::move(sw));
    out.clear();
    // The capacity of rocks stands for all three lists, so a Situation gets its room the first
    // time it is read into and keeps it through clear().
    if (out.rocks.capacity() < kRoom) {
        out.rocks.reserve(kRoom);
        out.hazards.reserve(kRoom);
        out.swings.reserve(kRoom / 4);
    }
    out.frame = engine::Runtime::current().frameCount();
    out.scrolled = view.score;
    out.playing = !view.ended();
    out.worldRunning = view.runState() == game::RunState::Running;
    out.speed = view.speed;
    out.dt = view.context().fps().lastDt();
    // Written as a negated test so that a NaN is caught as well as zero or a negative step.
    if (!(out.dt > 0.f)) out.dt = 1.f / 60.f;
    // With no energy object the hero reads as having none left and nothing draining.
    out.energy = view.energy ? view.energy->size : 0.f;
    out.draining = view.energy && view.energy->draining;
    out.bottom = game::Screen::BOTTOM;
    out.left = game::Screen::LEFT;
    out.right = game::Screen::RIGHT;

    const game::Hero* hero = view.hero;
    const engine::PhysicsBody* hb = hero && hero->view ? bodyOf(hero->view) : nullptr;
    Situation::Hero& h = out.hero;
    if (hb) {
        const engine::BodyState st = hb->state();
        h.x = st.position.x * kScale;
        h.y = st.position.y * kScale;
        h.vx = st.velocity.x * kScale;
        h.vy = st.velocity.y * kScale;
        h.angle = st.angle;
        h.spin = st.spin;
        h.active = st.enabled;
        h.awake = st.awake;
        h.fixedRotation = st.fixedRotation;
        h.gravityScale = st.gravityScale;
        // The hero's size and material come from its first fixture alone.
        if (hb->fixtureCount() > 0) {
            const engine::FixtureState f = hb->fixture(0);
            h.radius = f.radius * kScale;
            h.density = f.density;
            h.friction = f.friction;
        }
    }
    if (hero) {
        h.mode = modeOf(hero->state);
        h.rollBack = hero->rollBackLong;
        h.idleTime = hero->idleTime;
        h.pinnedX = hero->pX;
        h.fallMargin = hero->deltaYDead;
        // Before the body is made, the view's position stands in. It is already in content units,
        // so it is not scaled.
        if (!hb && hero->view) {
            h.x = hero->view->x;
            h.y = hero->view->y;
        }
    }
    // The body is inactive until the first jump of a run, so its active flag tells whether the run
    // has started.
    out.started = h.active;
    // Without pools the object lists stay empty, while the run and hero fields above are already
    // filled.
    if (!view.poolManager) return;
    // Keeps what overlaps a strip from 120 units behind the hero to ahead units in front. With the
    // hero at 100 and ahead at 500 the strip is -20 to 600: an object at -50 with reach 40 touches
    // it and stays, one at 660 with reach 40 does not.
    const float x0 = h.pinnedX - 120.f, x1 = h.pinnedX + ahead;
    auto near = [&](float x, float reach) { return x + reach >= x0 && x - reach <= x1; };

    // Fall timers seen before and no longer pending are forgotten.
    std::vector<std::pair<const void*, double>>& stillPending = pending_;
    stillPending.clear();
    for (const char* name : {"rock_3cell", "rock_4cell", "rock_5cell", "rock_small", "rock_big"}) {
        const game::Pool* pool = view.poolManager->pool(name);
        if (!pool) continue;
        for (game::BasePoolObject* o : pool->objects()) {
            auto* rock = dynamic_cast<game::Rock*>(o);
            // A pooled rock counts only while it is not recycled, is visible and has an active
            // body.
            if (!rock || rock->hasRecycled || !rock->view || !rock->view->isVisible) continue;
            const engine::PhysicsBody* b = bodyOf(rock->view);
            if (!inPlay(b)) continue;
            const engine::BodyState st = b->state();
            Situation::Rock r;
            r.id = rock;
            r.x = st.position.x * kScale;
            r.y = st.position.y * kScale;
            r.width = rock->view->width() * rock->view->xScale;
            // The whole width is used as the reach, although x is the middle of the rock. A rock
            // 100 wide therefore passes up to 100 units outside the strip, not just 50.
            if (!near(r.x, r.width)) continue;
            copyOutline(*b, r.outline);
            r.roadRock = rock->type != "rock_big";
            r.floating = rock->floating;
            r.falling = rock->isFalling;
            // A rock without a base height keeps the default 0.
            if (rock->baseY) r.baseY = *rock->baseY;
            if (rock->floatingAnimator) {
                r.floatEase = easeOf(*rock->floatingAnimator);
                r.floatEase.b = rock->floatingAnimator->bY;
                r.floatEase.c = rock->floatingAnimator->cY;
            }
            if (rock->fallingAnimator) {
                r.fallEase = easeOf(*rock->fallingAnimator);
                r.fallEase.b = rock->fallingAnimator->bY;
                r.fallEase.c = rock->fallingAnimator->cY;
            }
            // The rock tells only that a fall is pending, so the countdown runs from the read that
            // first saw it. Were the delay 500 ms, a rock first seen at 1000 would have fallIn 0.3
            // at 1200. The result is held at 0 or above because a negative fallIn means that no
            // fall is pending.
            if (rock->fallPending()) {
                double seen = nowMs;
                for (const auto& [id, t] : fallSeen_)
                    if (id == rock) seen = t;
                stillPending.emplace_back(rock, seen);
                r.fallIn =
                    std::max(0.f, static_cast<float>(game::Rock::FALL_DELAY_MS - (nowMs - seen)) / 1000.f);
            }
            out.rocks.push_back(std::move(r));
        }
    }
    // The list just built becomes the memory for the next read. The old one goes back to pending_,
    // where the next read clears it.
    fallSeen_.swap(stillPending);

    // Shared reader for hazards whose body hangs on their own view. Spiders and maces are read
    // separately below, because their bodies belong to an inner part. Objects already hit are left
    // out.
    auto physic = [&](const char* name, Situation::HazardKind kind) {
        const game::Pool* pool = view.poolManager->pool(name);
        if (!pool) return;
        for (game::BasePoolObject* o : pool->objects()) {
            auto* p = dynamic_cast<game::PhysicObject*>(o);
            if (!p || p->hasRecycled || !p->view || !p->view->isVisible || p->hit) continue;
            const engine::PhysicsBody* b = bodyOf(p->view);
            if (!inPlay(b)) continue;
            const engine::BodyState st = b->state();
            Situation::Hazard z;
            z.kind = kind;
            z.id = p;
            z.x = st.position.x * kScale;
            z.y = st.position.y * kScale;
            z.angle = st.angle;
            copyOutline(*b, z.outline);
            if (!near(z.x, z.outline.reach + 110.f)) continue;
            // A saw with at least one polygon is marked as spinning, while one made only of
            // circles stays Still.
            if (kind == Situation::HazardKind::Saw && !z.outline.polygons.empty())
                z.motion = Situation::Motion::Spin;
            // A bat that is not flying keeps Motion::Still and an untouched ease.
            if (auto* bat = dynamic_cast<game::Bat*>(p); bat && bat->flying) {
                z.motion = Situation::Motion::Fly;
                z.baseY = bat->baseY;
                z.ease = easeOf(bat->flyAnimator);
                z.ease.b = bat->flyAnimator.bY;
                z.ease.c = bat->flyAnimator.cY;
            }
            out.hazards.push_back(std::move(z));
        }
    };
    physic("saw_long", Situation::HazardKind::Saw);
    physic("saw_round", Situation::HazardKind::Saw);
    physic("leaf_small", Situation::HazardKind::Leaf);
    physic("bat", Situation::HazardKind::Creature);

    if (const game::Pool* pool = view.poolManager->pool("spider")) {
        for (game::BasePoolObject* o : pool->objects()) {
            auto* s = dynamic_cast<game::Spider*>(o);
            if (!s || s->hasRecycled || s->hit || !s->spider || !s->string || !s->spider->isVisible) continue;
            const engine::PhysicsBody* b = bodyOf(s->spider);
            if (!inPlay(b)) continue;
            const engine::BodyState st = b->state();
            Situation::Hazard z;
            z.kind = Situation::HazardKind::Creature;
            z.id = s;
            z.x = st.position.x * kScale;
            z.y = st.position.y * kScale;
            copyOutline(*b, z.outline);
            if (!near(z.x, z.outline.reach)) continue;
            // A spider at rest stays Still with no thread data. For a running one the delay is
            // copied too, so that time left before the movement is not lost.
            if (s->running) {
                z.motion = Situation::Motion::Climb;
                const auto& a = s->runningAnimator;
                z.ease = easeOf(a);
                z.ease.b = a.bH;
                z.ease.c = a.cH;
                z.ease.delaying = a.delaying;
                z.ease.delayLeft = a.delayLeft;
                z.length = s->stringLong;
                z.top = s->string->y;
            }
            out.hazards.push_back(std::move(z));
        }
    }

    if (const game::Pool* pool = view.poolManager->pool("mace")) {
        for (game::BasePoolObject* o : pool->objects()) {
            auto* m = dynamic_cast<game::Mace*>(o);
            if (!m || m->hasRecycled || m->hit || !m->mace || !m->mace->isVisible) continue;
            const engine::PhysicsBody* b = bodyOf(m->mace);
            if (!inPlay(b)) continue;
            const engine::BodyState st = b->state();
            Situation::Hazard z;
            z.kind = Situation::HazardKind::Mace;
            z.id = m;
            z.x = st.position.x * kScale;
            z.y = st.position.y * kScale;
            z.angle = st.angle;
            copyOutline(*b, z.outline);
            // A swinging ball sweeps far either side of its anchor.
            if (!near(m->anchorX(), 420.f)) continue;
            z.baseY = m->baseY;
            // Combines the link measures with half the ball's height. If the spacing were 20, the
            // half link 12 and the ball 40 high, the offset would be -20 + 12 + 20 - 2 = 10.
            z.ballOffset = -game::Mace::LINK_SPACING + game::Mace::HALF_LINK + m->mace->height() * 0.5f - 2.f;
            // Both conditions are needed for a pull: a mace with attribute 2 but no animator is
            // read as a swinging one.
            if (m->attribute == 2 && m->pullAnimator) {
                z.motion = Situation::Motion::Pull;
                const auto& a = *m->pullAnimator;
                z.ease = easeOf(a);
                z.ease.b = a.bY;
                z.ease.c = a.cY;
                z.ease.delaying = a.delaying;
                z.ease.delayLeft = a.delayLeft;
                z.length = m->pullRange;
                // Replaces the ball's own x by the anchor's, while y stays the ball's.
                z.x = m->anchorX();
            } else {
                z.motion = Situation::Motion::Swing;
                Situation::Swing swing;
                // Takes over a spare chain's storage if there is one. Its old contents do no harm,
                // since readSwing empties it first.
                if (!spareSwings_.empty()) {
                    swing = std::move(spareSwings_.back());
                    spareSwings_.pop_back();
                }
                readSwing(*m, swing, order_);
                // The index is taken before the push, so it names the slot the chain is about to
                // fill: with two chains stored it is 2. A chain whose ball has no body goes back
                // to the spares, and the mace is still listed, with swing left at -1, so users of
                // the index must check for that.
                if (swing.ball >= 0) {
                    z.swing = static_cast<int>(out.swings.size());
                    out.swings.push_back(std::move(swing));
                } else {
                    spareSwings_.push_back(std::move(swing));
                }
            }
            out.hazards.push_back(std::move(z));
        }
    }
}

}  // namespace autoplay

/*
 * Copies a snapshot of the play window into a Situation, turning body positions and velocities
 * from metres into content units and dropping objects outside a stretch around the hero. The hero
 * is read first, because its pinned x sets that stretch; rocks and hazards follow. Two things live
 * on between reads: when each pending rock fall was first seen, from which the time left is worked
 * out, and the emptied chains of earlier swings, reused for their memory.
 */
#include "autoplay/SituationReader.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace autoplay {

namespace {
using Snap = game::PlaySnapshot;
// Applied to body positions and velocities and to the hero's radius. Outlines and swing chains are
// left in metres, the form Box2D shapes and bodies use, so the two must not be mixed without this
// factor.
constexpr float kScale = Snap::kUnitsPerMetre;
// Objects of each list room is kept for (more than a screen holds).
constexpr size_t kRoom = 64;
// The widest of the slacks below: the snapshot holds every object they may let in.
constexpr float kSlack = 420.f;

b2Vec2 vec(const Snap::Vec& v) { return b2Vec2(v.x, v.y); }

// A body's shapes are a run in the snapshot's shared array, from firstShape on for shapeCount
// entries. The outline has room for four polygons and two circles.
void copyOutline(const Snap& snap, const Snap::Body& b, Outline& out) {
    out.polygons.clear();
    out.circles.clear();
    for (int k = 0; k < b.shapeCount; ++k) {
        const Snap::Shape& f = snap.shapes[static_cast<size_t>(b.firstShape + k)];
        if (f.circle) {
            b2CircleShape c;
            c.m_p = vec(f.center);
            c.m_radius = f.radius;
            out.circles.push_back(c);
        } else {
            // The world's own points, normals and centroid, so the copy is the same shape to the bit.
            b2PolygonShape p;
            // The fields are filled directly because b2PolygonShape::Set would build the hull
            // again and could reorder the points. Box2D's vertex arrays have a fixed size, so the
            // count must stay within b2_maxPolygonVertices.
            p.m_radius = f.radius;
            p.m_centroid = vec(f.center);
            p.m_count = f.count;
            for (int i = 0; i < f.count; ++i) {
                p.m_vertices[i] = vec(f.points[i]);
                p.m_normals[i] = vec(f.normals[i]);
            }
            out.polygons.push_back(p);
        }
        // Only the first shape gives the material; a body with no shapes leaves these three values
        // as they were.
        if (k == 0) {
            out.density = f.density;
            out.friction = f.friction;
            out.restitution = f.restitution;
        }
    }
    out.reach = b.reach;
}

Situation::Mode modeOf(Snap::HeroMode mode) {
    switch (mode) {
        case Snap::HeroMode::Jump:
            return Situation::Mode::Jump;
        case Snap::HeroMode::Stop:
            return Situation::Mode::Stop;
        case Snap::HeroMode::Idle:
            break;
    }
    return Situation::Mode::Idle;
}

// Bats and spiders both become Creature. What still tells them apart is the motion that read sets,
// Fly or Climb, and only while they move.
Situation::HazardKind kindOf(Snap::HazardKind kind) {
    switch (kind) {
        case Snap::HazardKind::Saw:
            return Situation::HazardKind::Saw;
        case Snap::HazardKind::Leaf:
            return Situation::HazardKind::Leaf;
        case Snap::HazardKind::Mace:
            return Situation::HazardKind::Mace;
        case Snap::HazardKind::Bat:
        case Snap::HazardKind::Spider:
            break;
    }
    return Situation::HazardKind::Creature;
}

// Every link is pushed in order, so link i of the mace becomes body i and the joints' indices a
// and b can be copied unchanged. Skipping a link here would make them point at the wrong bodies.
// The ball stays -1 when no link is marked as one, which the caller tests for.
void readSwing(const Snap& snap, const Snap::Hazard& mace, Situation::Swing& swing) {
    swing.bodies.clear();
    swing.joints.clear();
    swing.ball = -1;
    for (int i = 0; i < mace.linkCount; ++i) {
        const Snap::Link& link = snap.links[static_cast<size_t>(mace.firstLink + i)];
        Situation::SwingBody sb;
        sb.position = vec(link.body.position);
        sb.angle = link.body.angle;
        sb.velocity = vec(link.body.velocity);
        sb.spin = link.body.spin;
        copyOutline(snap, link.body, sb.outline);
        sb.isBall = link.ball;
        if (sb.isBall) swing.ball = static_cast<int>(swing.bodies.size());
        swing.bodies.push_back(std::move(sb));
    }
    for (int k = 0; k < mace.jointCount; ++k) {
        const Snap::Joint& j = snap.joints[static_cast<size_t>(mace.firstJoint + k)];
        Situation::SwingJoint sj;
        sj.a = j.a;
        sj.b = j.b;
        sj.impulse = b2Vec3(j.impulse[0], j.impulse[1], j.impulse[2]);
        sj.anchorA = vec(j.anchorA);
        sj.anchorB = vec(j.anchorB);
        sj.referenceAngle = j.referenceAngle;
        sj.target = vec(j.target);
        sj.maxForce = j.maxForce;
        sj.stiffness = j.stiffness;
        sj.damping = j.damping;
        switch (j.kind) {
            case Snap::Joint::Kind::Pivot:
                sj.kind = Situation::SwingJoint::Kind::Pivot;
                break;
            case Snap::Joint::Kind::Weld:
                sj.kind = Situation::SwingJoint::Kind::Weld;
                break;
            case Snap::Joint::Kind::Target:
                sj.kind = Situation::SwingJoint::Kind::Target;
                break;
        }
        swing.joints.push_back(sj);
    }
}
}  // namespace

// nowMs must come from the same clock on every call, since fall times noted in one read are
// compared with it in later ones. ahead is in content units and bounds both the snapshot and the
// finer test below.
void SituationReader::read(const game::PlayWindow& window, double nowMs, Situation& out, float ahead) {
    window.snapshot(snapshot_, Snap::Range{120.f, ahead, kSlack});
    const Snap& snap = snapshot_;
    // Last frame's chains are kept for their room: a frame of play allocates nothing. (Two
    // situations' worth: the player reads into one while a plan holds the other.)
    if (spareSwings_.capacity() < kRoom / 2) spareSwings_.reserve(kRoom / 2);
    // The old chains are moved out before clear(), which would destroy them and free the memory of
    // their body and joint lists.
    for (Situation::Swing& sw : out.swings) spareSwings_.push_back(std::move(sw));
    out.clear();
    if (out.rocks.capacity() < kRoom) {
        out.rocks.reserve(kRoom);
        out.hazards.reserve(kRoom);
        out.swings.reserve(kRoom / 4);
    }
    out.frame = engine::Runtime::current().frameCount();
    out.scrolled = snap.scrolled;
    // A state that is none of Ended, Finale and Running gives playing true with worldRunning
    // false, as for a paused run.
    out.playing = snap.run != game::RunState::Ended && snap.run != game::RunState::Finale;
    out.worldRunning = snap.run == game::RunState::Running;
    out.speed = snap.speed;
    out.dt = snap.dt;
    // Written as a negated comparison so that a NaN step is replaced too, along with zero and
    // negative ones.
    if (!(out.dt > 0.f)) out.dt = 1.f / 60.f;
    out.energy = snap.energy;
    out.draining = snap.draining;
    out.bottom = snap.bottom;
    out.left = snap.left;
    out.right = snap.right;

    Situation::Hero& h = out.hero;
    if (snap.hero.hasBody) {
        const Snap::Body& b = snap.hero.body;
        h.x = b.position.x * kScale;
        h.y = b.position.y * kScale;
        h.vx = b.velocity.x * kScale;
        h.vy = b.velocity.y * kScale;
        h.angle = b.angle;
        h.spin = b.spin;
        h.active = b.enabled;
        h.awake = b.awake;
        h.fixedRotation = b.fixedRotation;
        h.gravityScale = b.gravityScale;
        if (b.shapeCount > 0) {
            const Snap::Shape& f = snap.shapes[static_cast<size_t>(b.firstShape)];
            h.radius = f.radius * kScale;
            h.density = f.density;
            h.friction = f.friction;
        }
    }
    if (snap.hero.present) {
        h.mode = modeOf(snap.hero.mode);
        h.rollBack = snap.hero.rollBack;
        h.idleTime = snap.hero.idleTime;
        h.pinnedX = snap.hero.pinnedX;
        h.fallMargin = snap.hero.fallMargin;
        // Without a physics body the drawn position stands in; it is taken as it is, with no
        // scaling.
        if (!snap.hero.hasBody) {
            h.x = snap.hero.drawnX;
            h.y = snap.hero.drawnY;
        }
    }
    // The hero's body is enabled by the first jump of a run, so its enabled flag tells whether the
    // run has started.
    out.started = h.active;
    const float x0 = h.pinnedX - 120.f, x1 = h.pinnedX + ahead;
    // Keeps whatever overlaps the stretch, not just what has its origin inside. With pinnedX 100
    // and ahead 500 the stretch is -20 to 600: an object at -60 with reach 50 extends to -10 and
    // is kept, with reach 30 it ends at -30 and is dropped.
    auto near = [&](float x, float reach) { return x + reach >= x0 && x - reach <= x1; };

    // Fall timers seen before and no longer pending are forgotten.
    std::vector<std::pair<const void*, double>>& stillPending = pending_;
    stillPending.clear();
    for (const Snap::Rock& rock : snap.rocks) {
        Situation::Rock r;
        r.id = rock.id;
        r.x = rock.body.position.x * kScale;
        r.y = rock.body.position.y * kScale;
        r.width = rock.width;
        // x is the middle of the rock, so testing with the full width lets in rocks up to half a
        // width outside the stretch.
        if (!near(r.x, r.width)) continue;
        copyOutline(snap, rock.body, r.outline);
        r.roadRock = !rock.big;
        r.floating = rock.floating;
        r.falling = rock.falling;
        if (rock.hasBaseY) r.baseY = rock.baseY;
        if (rock.hasFloatEase) r.floatEase = rock.floatEase;
        if (rock.hasFallEase) r.fallEase = rock.fallEase;
        // The snapshot says only that a fall is pending, so the time left is counted from the read
        // that first saw it. With a delay of 500 ms, first seen at 1000 and read at 1200, 0.3 s
        // remain. The result is held at 0 because a negative fallIn means that no fall is pending.
        if (rock.fallPending) {
            double seen = nowMs;
            for (const auto& [id, t] : fallSeen_)
                if (id == rock.id) seen = t;
            stillPending.emplace_back(rock.id, seen);
            r.fallIn = std::max(0.f, static_cast<float>(snap.rockFallDelayMs - (nowMs - seen)) / 1000.f);
        }
        out.rocks.push_back(std::move(r));
    }
    // The new list becomes the record for the next read, and the old one is left in pending_ to be
    // cleared and refilled, so both keep their memory.
    fallSeen_.swap(stillPending);

    for (const Snap::Hazard& hz : snap.hazards) {
        Situation::Hazard z;
        z.id = hz.id;
        z.x = hz.body.position.x * kScale;
        z.y = hz.body.position.y * kScale;
        copyOutline(snap, hz.body, z.outline);
        z.kind = kindOf(hz.kind);
        // A continue inside this switch goes on to the next hazard, so one that is out of range
        // never reaches the push at the end.
        switch (hz.kind) {
            case Snap::HazardKind::Saw:
            case Snap::HazardKind::Leaf:
            case Snap::HazardKind::Bat:
                z.angle = hz.body.angle;
                if (!near(z.x, z.outline.reach + 110.f)) continue;
                if (hz.kind == Snap::HazardKind::Saw && !z.outline.polygons.empty())
                    z.motion = Situation::Motion::Spin;
                // A bat that is not moving stays Still, and its baseY and ease keep their
                // defaults.
                if (hz.kind == Snap::HazardKind::Bat && hz.moving) {
                    z.motion = Situation::Motion::Fly;
                    z.baseY = hz.baseY;
                    z.ease = hz.ease;
                }
                break;
            case Snap::HazardKind::Spider:
                // A spider gets no extra slack beyond its own outline, unlike the kinds above.
                if (!near(z.x, z.outline.reach)) continue;
                if (hz.moving) {
                    z.motion = Situation::Motion::Climb;
                    z.ease = hz.ease;
                    z.length = hz.length;
                    z.top = hz.top;
                }
                break;
            case Snap::HazardKind::Mace:
                z.angle = hz.body.angle;
                // A swinging ball sweeps far either side of its anchor.
                if (!near(hz.anchorX, 420.f)) continue;
                z.baseY = hz.baseY;
                z.ballOffset = hz.ballOffset;
                // A moving mace is described by its ease and pull length, with x taken from the
                // anchor instead of the body. Any other mace hangs on a chain, which is copied
                // whole so that it can be simulated.
                if (hz.moving) {
                    z.motion = Situation::Motion::Pull;
                    z.ease = hz.ease;
                    z.length = hz.length;
                    z.x = hz.anchorX;
                } else {
                    z.motion = Situation::Motion::Swing;
                    Situation::Swing swing;
                    if (!spareSwings_.empty()) {
                        swing = std::move(spareSwings_.back());
                        spareSwings_.pop_back();
                    }
                    readSwing(snap, hz, swing);
                    // The index is taken before the push, so it names the entry about to be added.
                    // A chain without a ball is not added: the hazard keeps swing at -1, and the
                    // lists go back to the spares.
                    if (swing.ball >= 0) {
                        z.swing = static_cast<int>(out.swings.size());
                        out.swings.push_back(std::move(swing));
                    } else {
                        spareSwings_.push_back(std::move(swing));
                    }
                }
                break;
        }
        out.hazards.push_back(std::move(z));
    }
}

}  // namespace autoplay

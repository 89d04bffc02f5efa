// The play screen's snapshot for a player program (GameView::snapshot): the pools' objects in
// play are read as plain values, nothing is written.

#include "game/run/PlaySnapshot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/Physics.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"
#include "game/level/Block.h"
#include "game/level/BlockDb.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/run/GameView.h"
#include "game/world/Bat.h"
#include "game/world/Energy.h"
#include "game/world/Mace.h"
#include "game/world/Rock.h"
#include "game/world/Spider.h"

namespace game {

namespace {
constexpr float kScale = engine::PhysicsWorld::kScale;
static_assert(kScale == PlaySnapshot::kUnitsPerMetre, "the snapshot's metres are the world's");
// Room kept for each list (more than a screen holds), so steady play allocates nothing.
constexpr size_t kRoom = 64;

using Snap = PlaySnapshot;

// The body of a display object, once the world has made it.
const engine::PhysicsBody* bodyOf(const engine::DisplayObject* d) {
    // Null covers three cases at once: no object, an object without a body, and a body the world
    // has not yet made. Callers need one test before reading state or fixtures.
    auto* pb = d ? static_cast<const engine::PhysicsBody*>(d->body) : nullptr;
    return pb && pb->made() ? pb : nullptr;
}

// Takes null, so the result of bodyOf can be passed straight in.
bool inPlay(const engine::PhysicsBody* b) { return b && b->isActive(); }

// The body's state and fixtures, the fixtures appended to shapes.
Snap::Body copyBody(const engine::PhysicsBody& b, std::vector<Snap::Shape>& shapes) {
    // A body refers to its fixtures by a start index and a count in the list shared by all bodies.
    // An index stays right when the vector grows and moves its storage, where a pointer would not.
    // With 5 shapes already stored and two usable fixtures here, firstShape is 5 and shapeCount 2.
    Snap::Body out;
    // Assigns only the BodyState part of the snapshot body; the shape range and the reach are
    // filled in below.
    static_cast<engine::BodyState&>(out) = b.state();
    out.firstShape = static_cast<int>(shapes.size());
    // The farthest any fixture extends from the body's origin along x or y, in metres until the
    // last step scales it. A circle centred at (0.5, 0) with radius 1 gives 1.5.
    float reach = 0.f;
    const int n = b.fixtureCount();
    for (int k = 0; k < n; ++k) {
        const engine::FixtureState f = b.fixture(k);
        if (!f.circle && f.count <= 0) continue;  // neither a circle nor a polygon
        if (f.circle) {
            reach = std::max(reach, std::max(std::fabs(f.center.x), std::fabs(f.center.y)) + f.radius);
        } else {
            for (int i = 0; i < f.count; ++i)
                reach = std::max(reach, std::max(std::fabs(f.points[i].x), std::fabs(f.points[i].y)));
        }
        shapes.push_back(f);
    }
    // Taken as a difference, so the fixtures skipped above are not counted.
    out.shapeCount = static_cast<int>(shapes.size()) - out.firstShape;
    out.reach = reach * kScale;
    return out;
}

// Idle leaves the switch and shares the final return with any value that has no case of its own.
Snap::HeroMode modeOf(HeroState state) {
    switch (state) {
        case HeroState::Jump:
            return Snap::HeroMode::Jump;
        case HeroState::Stop:
            return Snap::HeroMode::Stop;
        case HeroState::Idle:
            break;
    }
    return Snap::HeroMode::Idle;
}

// A swinging mace's chain as the world holds it: its links and ball, and the joints between
// them (each once, from its second body's side) and those holding them to a target.
void copyChain(const Mace& mace, Snap& out, Snap::Hazard& z) {
    // Both starts are noted before anything is appended; the counts at the end are measured from
    // them, so nothing else may append to these two lists in between.
    z.firstLink = static_cast<int>(out.links.size());
    z.firstJoint = static_cast<int>(out.joints.size());
    for (engine::Image* link : mace.links) {
        const engine::PhysicsBody* b = bodyOf(link);
        if (!b) continue;
        Snap::Link l;
        l.body = copyBody(*b, out.shapes);
        l.ball = link == mace.mace;
        out.links.push_back(l);
    }
    // A joint's bodies by their place among the chain's made bodies.
    auto indexOf = [&](const engine::PhysicsBody* body) {
        // Counts made bodies only, in the order the links were pushed above, so the result is an
        // offset from z.firstLink. If the second of three links has no body, the third has index
        // 1. A body outside the chain gives -1.
        int i = 0;
        for (engine::Image* link : mace.links)
            if (const engine::PhysicsBody* b = bodyOf(link)) {
                if (b == body) return i;
                ++i;
            }
        return -1;
    };
    // Numbers the bodies exactly as indexOf does: links without a body do not advance it.
    int i = -1;
    for (engine::Image* link : mace.links) {
        const engine::PhysicsBody* body = bodyOf(link);
        if (!body) continue;
        ++i;
        const int joints = body->jointCount();
        for (int k = 0; k < joints; ++k) {
            const engine::JointState j = body->joint(k);
            const int a = j.a ? indexOf(j.a) : -1, b = indexOf(j.b);
            // A joint between two links is listed by both of their bodies, and this test keeps it
            // only at its second one. A joint from link 2 to link 3 is passed over while i is 2
            // and recorded when i is 3.
            if (b != i) continue;
            Snap::Joint sj;
            sj.a = a;
            sj.b = b;
            std::copy(j.impulse, j.impulse + 3, sj.impulse);
            switch (j.kind) {
                case engine::JointState::Kind::Pivot:
                    sj.kind = Snap::Joint::Kind::Pivot;
                    sj.anchorA = j.anchorA;
                    sj.anchorB = j.anchorB;
                    sj.referenceAngle = j.referenceAngle;
                    break;
                case engine::JointState::Kind::Weld:
                    sj.kind = Snap::Joint::Kind::Weld;
                    sj.anchorA = j.anchorA;
                    sj.anchorB = j.anchorB;
                    sj.referenceAngle = j.referenceAngle;
                    sj.stiffness = j.stiffness;
                    sj.damping = j.damping;
                    break;
                case engine::JointState::Kind::Target:
                    sj.kind = Snap::Joint::Kind::Target;
                    // A target joint holds its link to a point and not to another link, so it has
                    // no first index; the check after the switch lets this kind through with -1.
                    sj.a = -1;
                    sj.target = j.target;
                    sj.maxForce = j.maxForce;
                    sj.stiffness = j.stiffness;
                    sj.damping = j.damping;
                    break;
                default:
                    // Inside a switch, continue acts on the loop over joints, so the push below is
                    // skipped as well.
                    continue;  // the chain holds no others
            }
            // A pivot or weld whose first body is not in the chain is dropped, so a reader can use
            // both indices of those two kinds to look up links.
            if (sj.kind != Snap::Joint::Kind::Target && sj.a < 0) continue;
            out.joints.push_back(sj);
        }
    }
    z.linkCount = static_cast<int>(out.links.size()) - z.firstLink;
    z.jointCount = static_cast<int>(out.joints.size()) - z.firstJoint;
}

// The snapshot's room, taken once.
void reserve(Snap& out) {
    // The capacity of rocks stands for all six lists, since they are reserved together here. A
    // list that outgrows its room still grows as any vector does.
    if (out.rocks.capacity() >= kRoom) return;
    out.rocks.reserve(kRoom);
    out.hazards.reserve(kRoom);
    out.links.reserve(kRoom * 4);
    out.joints.reserve(kRoom * 4);
    out.shapes.reserve(kRoom * 8);
    out.blocks.reserve(kRoom);
}

// The rock pools, and which one holds the big rocks.
constexpr std::pair<const char*, bool> kRockPools[] = {{"rock_3cell", false},
                                                       {"rock_4cell", false},
                                                       {"rock_5cell", false},
                                                       {"rock_small", false},
                                                       {"rock_big", true}};
// Pools whose objects need nothing beyond one body, plus the flight of a bat. Spiders and maces
// carry more and have functions of their own.
constexpr std::pair<const char*, Snap::HazardKind> kBodyPools[] = {{"saw_long", Snap::HazardKind::Saw},
                                                                    {"saw_round", Snap::HazardKind::Saw},
                                                                    {"leaf_small", Snap::HazardKind::Leaf},
                                                                    {"bat", Snap::HazardKind::Bat}};

// The stretch of the world the player asked about, along x, around where the hero is held.
struct Window {
    float x0, x1;
    // With the hero at 200, behind 100, ahead 600 and margin 50, the window runs from 50 to 850.
    Window(float heroX, const Snap::Range& range)
        : x0(heroX - range.behind - range.margin), x1(heroX + range.ahead + range.margin) {}
    // Overlap test with both edges included; extent reaches to either side of x. In a window
    // starting at 50, an object at 30 with extent 25 reaches 55 and counts as near.
    bool near(float x, float extent) const { return x + extent >= x0 && x - extent <= x1; }
};

// Must run before the window is built, which is centred on the pinnedX stored here. That value is
// set ahead of the view check, so a hero without a view still places the window. The body is
// copied even when it is inactive, unlike those of rocks and hazards.
void copyHero(const Hero* hero, Snap& out) {
    Snap::Hero& h = out.hero;
    // Clears what an earlier snapshot left, so a missing hero reads as not present.
    h = Snap::Hero{};
    if (!hero) return;
    h.present = true;
    h.mode = modeOf(hero->state);
    h.rollBack = hero->rollBackLong;
    h.idleTime = hero->idleTime;
    h.pinnedX = hero->pX;
    h.fallMargin = hero->deltaYDead;
    if (!hero->view) return;
    h.drawnX = hero->view->x;
    h.drawnY = hero->view->y;
    if (const engine::PhysicsBody* b = bodyOf(hero->view)) {
        h.hasBody = true;
        h.body = copyBody(*b, out.shapes);
    }
}

// The blocks laid out and not yet passed.
void copyBlocks(const LevelBuilder& levels, Snap& out) {
    // The level number is stored beside the block id. Entries without a level, and blocks without
    // a last rock, are left out.
    for (const auto& entry : levels.levelList) {
        if (!entry.level) continue;
        for (const auto& b : entry.level->blocksList)
            if (b.block && b.block->lastRock)
                out.blocks.push_back(
                    Snap::Block{entry.level->levelNum, b.block->blockId, b.block->getRightPx()});
    }
}

void copyRocks(const PoolManager& pools, const Window& window, Snap& out) {
    for (const auto& [name, big] : kRockPools) {
        const Pool* pool = pools.pool(name);
        if (!pool) continue;
        for (BasePoolObject* o : pool->objects()) {
            auto* rock = dynamic_cast<Rock*>(o);
            // A pool's list can hold objects that are not in play, so recycled, hidden and
            // inactive ones are each filtered out.
            if (!rock || rock->hasRecycled || !rock->view || !rock->view->isVisible) continue;
            const engine::PhysicsBody* b = bodyOf(rock->view);
            if (!inPlay(b)) continue;
            // The full drawn width serves as the extent on either side of the body's position, so
            // a rock 100 wide still counts when its position is 80 outside the window. As this
            // needs no fixtures, the test comes before copyBody and no shapes have to be taken
            // back.
            const float width = rock->view->width() * rock->view->xScale;
            if (!window.near(b->state().position.x * kScale, width)) continue;
            Snap::Rock r;
            r.id = rock;
            r.big = big;
            r.body = copyBody(*b, out.shapes);
            r.width = width;
            r.floating = rock->floating;
            r.falling = rock->isFalling;
            r.hasBaseY = rock->baseY.has_value();
            if (rock->baseY) r.baseY = *rock->baseY;
            // The animator's present state is copied out, so the snapshot does not depend on the
            // rock keeping it; the flag tells a reader whether the copy means anything.
            if (const auto& a = rock->floatingAnimator) {
                r.hasFloatEase = true;
                r.floatEase = *a;
            }
            if (const auto& a = rock->fallingAnimator) {
                r.hasFallEase = true;
                r.fallEase = *a;
            }
            r.fallPending = rock->fallPending();
            out.rocks.push_back(r);
        }
    }
}

// A hazard's body, when it lies in the window; its shapes are taken back when it does not.
bool copyNear(const engine::PhysicsBody& b, const Window& window, Snap::Hazard& z, Snap& out) {
    // The reach is known only after the fixtures have been read, so the body is copied first and
    // undone if it lies outside. With 40 shapes stored and a saw adding 3, a miss cuts the list
    // back to 40. On false the caller must drop z, whose shape range no longer exists.
    const size_t shapes = out.shapes.size();
    z.body = copyBody(b, out.shapes);
    if (window.near(z.body.position.x * kScale, z.body.reach)) return true;
    out.shapes.resize(shapes);
    return false;
}

// Saws, leaves and bats: one body each.
void copyBodyHazards(const PoolManager& pools, const Window& window, Snap& out) {
    for (const auto& [name, kind] : kBodyPools) {
        const Pool* pool = pools.pool(name);
        if (!pool) continue;
        for (BasePoolObject* o : pool->objects()) {
            auto* p = dynamic_cast<PhysicObject*>(o);
            if (!p || p->hasRecycled || !p->view || !p->view->isVisible || p->hit) continue;
            const engine::PhysicsBody* b = bodyOf(p->view);
            if (!inPlay(b)) continue;
            Snap::Hazard z;
            z.kind = kind;
            // Stored from a PhysicObject pointer, the same type GameView::struck casts to before
            // comparing. Addresses of different base parts of one object can differ, so the two
            // places must change together.
            z.id = p;
            if (!copyNear(*b, window, z, out)) continue;
            if (auto* bat = dynamic_cast<Bat*>(p); bat && bat->flying) {
                z.moving = true;
                z.baseY = bat->baseY;
                z.ease = bat->flyAnimator;
            }
            out.hazards.push_back(z);
        }
    }
}

void copySpiders(const PoolManager& pools, const Window& window, Snap& out) {
    const Pool* pool = pools.pool("spider");
    if (!pool) return;
    for (BasePoolObject* o : pool->objects()) {
        auto* s = dynamic_cast<Spider*>(o);
        // The string is required as well as the spider, because its y is read below as the top of
        // the run.
        if (!s || s->hasRecycled || s->hit || !s->spider || !s->string || !s->spider->isVisible) continue;
        const engine::PhysicsBody* b = bodyOf(s->spider);
        if (!inPlay(b)) continue;
        Snap::Hazard z;
        z.kind = Snap::HazardKind::Spider;
        // Stored from a Spider pointer, which is what GameView::struck compares against for this
        // pool.
        z.id = s;
        if (!copyNear(*b, window, z, out)) continue;
        if (s->running) {
            z.moving = true;
            z.ease = s->runningAnimator;
            z.length = s->stringLong;
            z.top = s->string->y;
        }
        out.hazards.push_back(z);
    }
}

// A pulled mace by its motion; a swinging one with its whole chain.
void copyMaces(const PoolManager& pools, const Window& window, Snap& out) {
    const Pool* pool = pools.pool("mace");
    if (!pool) return;
    for (BasePoolObject* o : pool->objects()) {
        auto* m = dynamic_cast<Mace*>(o);
        if (!m || m->hasRecycled || m->hit || !m->mace || !m->mace->isVisible) continue;
        const engine::PhysicsBody* b = bodyOf(m->mace);
        // A mace is placed by its anchor with no extent, so the swing of its ball does not matter
        // here and the window's margin is the only slack. anchorX is already in the window's units
        // and is not scaled.
        if (!inPlay(b) || !window.near(m->anchorX(), 0.f)) continue;
        Snap::Hazard z;
        z.kind = Snap::HazardKind::Mace;
        z.id = m;
        z.body = copyBody(*b, out.shapes);
        z.anchorX = m->anchorX();
        z.baseY = m->baseY;
        // One link spacing back, half a link and half the ball's height forward, less 2. A ball 60
        // high gives 28 plus HALF_LINK minus LINK_SPACING.
        z.ballOffset = -Mace::LINK_SPACING + Mace::HALF_LINK + m->mace->height() * 0.5f - 2.f;
        // Both conditions are needed: a mace with attribute 2 but no animator is copied as a
        // chain, like the swinging ones.
        if (m->attribute == 2 && m->pullAnimator) {
            z.moving = true;
            z.ease = *m->pullAnimator;
            z.length = m->pullRange;
        } else {
            copyChain(*m, out, z);
        }
        out.hazards.push_back(z);
    }
}
}  // namespace

// The caller's object is refilled on each call. Run values, hero and blocks come first, then the
// world objects near the hero, whose window depends on the hero's copy.
void GameView::snapshot(PlaySnapshot& out, const PlaySnapshot::Range& range) const {
    reserve(out);
    out.clear();
    out.run = state_;
    out.scrolled = score;
    out.speed = speed;
    out.dt = context().fps().lastDt();
    out.hasEnergy = energy != nullptr;
    // A missing meter reads as 0, the same as an empty one; hasEnergy tells them apart.
    out.energy = energy ? energy->size : 0.f;
    out.draining = energy && energy->draining;
    out.left = Screen::LEFT;
    out.right = Screen::RIGHT;
    out.bottom = Screen::BOTTOM;
    out.hasLevels = levelBuilder != nullptr;
    out.startBlock = BlockDb::startBlock(context().globals());
    out.lastLevel = context().globals()._MAX_LEVEL_;
    out.rockFallDelayMs = Rock::FALL_DELAY_MS;
    copyHero(hero, out);
    if (levelBuilder) copyBlocks(*levelBuilder, out);
    // Without pools the snapshot still carries the run values, the hero and the blocks.
    if (!poolManager) return;
    const Window window(out.hero.pinnedX, range);
    copyRocks(*poolManager, window, out);
    copyBodyHazards(*poolManager, window, out);
    copySpiders(*poolManager, window, out);
    copyMaces(*poolManager, window, out);
}

// Looks the id up among bats and spiders only, so an id from another pool, such as a saw, a mace
// or a rock, gives false. The id is compared as an address and never read through.
bool GameView::struck(const void* id) const {
    if (!poolManager) return false;
    if (const Pool* pool = poolManager->pool("bat"))
        for (BasePoolObject* o : pool->objects())
            if (dynamic_cast<const PhysicObject*>(o) == id) return o->hit;
    if (const Pool* pool = poolManager->pool("spider"))
        for (BasePoolObject* o : pool->objects())
            if (dynamic_cast<const Spider*>(o) == id) return o->hit;
    return false;
}

}  // namespace game

/*
 * Runs the hero as a round physics body held at a fixed x, whose sideways speed goes out as Move
 * events for the world to scroll by. Input comes in through jump and contacts through collision;
 * both switch between Idle and Jump and report to onHeroEvent by way of fireEvent. The frame tick
 * advances the squash, the trail, the idle timer and the pinning, and does nothing while paused or
 * stopped. onCreate leaves the body inactive, start places the hero, and the first jump wakes the
 * body.
 */
#include "game/world/Hero.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "game/core/GameContext.h"
#include "game/core/PhysicObject.h"
#include "game/world/Character.h"
#include "game/ui/AnimationUtils.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/world/PhysicsData.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
// Rounds up to a whole turn, which looks upright: 370 gives 720, 360 stays and −90 gives 0.
float uprightTurn(float rotation) { return std::ceil(rotation / 360.f) * 360.f; }
}  // namespace

void Hero::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    frameName = o.frameName.empty() ? "hero_01" : o.frameName;
    scale = o.scale;
    changeCharacter(frameName);
    bodyType = o.bodyType;
    // Without a body type the hero is only a drawing, with no contacts and no frame ticks.
    if (bodyType) {
        if (engine::PhysicsWorld* world = engine::PhysicsWorld::current()) {
            engine::FixtureDef f;
            f.radius = RADIUS;
            f.density = 2;
            f.friction = 100000;
            f.bounce = 0;
            f.categoryBits = 1;
            // 14 is 2 + 4 + 8, so the mask takes in those three categories and leaves out the
            // hero's own, 1.
            f.maskBits = 14;
            body = world->addBody(view, *bodyType, {f});
            engine::Weak<Hero> self = engine::weak(this);
            body->onCollision = [self](engine::CollisionEvent& e) {
                if (Hero* h = self.get()) h->collision(e);
            };
            body->onPreCollision = [self](engine::PreCollisionEvent& e) {
                if (Hero* h = self.get()) h->preCollision(e);
            };
            body->setGravityScale(GRAVITY_SCALE);
            // Keeps the hero hanging at its start until jump wakes the body.
            body->setActive(false);
        }
        context().fps().registerListener(this);
    }
    if (o.onTouch) view->touchListener = o.onTouch;
    // The home screen's hero is its play button.
    view->focusable = bool(o.onTouch);
    pX = view->x;
    pY = view->y;
    onHeroEvent = o.onHeroEvent;
    deltaYDead = FALL_MARGIN * view->height();
    state = HeroState::Idle;
    idleTime = 0;
    // Move can go out every frame, so one event is reused: kind and target are set here once, and
    // later only the velocities change.
    moveEvent_.kind = HeroEventKind::Move;
    moveEvent_.target = this;
}

void Hero::start(std::optional<float> x, std::optional<float> y) {
    isPause = false;
    view->alpha = 1.f;
    if (body) body->setActive(false);
    // Both coordinates are needed; one alone is ignored and the hero stays where it is.
    if (x && y) setPosition(*x, *y);
    if (body) body->setLinearVelocity(0, 0);
    view->rotation = uprightTurn(view->rotation);
    if (body) {
        // The place and angle were set on the view, so the body has to take them over before
        // physics runs again.
        body->syncFromDisplay();
        body->setFixedRotation(true);
    }
    moveEffect();
    endSquash();
    state = HeroState::Idle;
}

void Hero::jump(float pressSeconds) {
    if (!body) return;
    float vx = 0, vy = 0;
    body->linearVelocity(vx, vy);
    if (!body->isActive()) {
        // The first jump of a run wakes the body that waited at the start.
        body->setActive(true);
        // start fixed the rotation for the wait; from here on the ball may roll.
        body->setFixedRotation(false);
        body->setLinearVelocity(0, 0);
        view->rotation = uprightTurn(view->rotation);
        body->syncFromDisplay();
    }
    // y grows downwards, so a positive vy is a fall. A hero that has rolled off a rock is still
    // Idle and may jump until it falls too fast or is below the limit.
    if (state != HeroState::Jump && !isFallenOff() && vy < MAX_FALL_SPEED_FOR_JUMP) {
        // Speed grows in proportion to the press: half a second gives half of JUMP_SPEED_X and
        // JUMP_SPEED_Y. It is set before the event, which therefore carries the take-off velocity.
        body->setLinearVelocity(JUMP_SPEED_X * pressSeconds, JUMP_SPEED_Y * pressSeconds);
        state = HeroState::Jump;
        fireEvent(HeroEventKind::Jump);
        context().sound().playJump();
    }
}

void Hero::deactivateBodySoon() {
    engine::Weak<Hero> self = engine::weak(this);
    // A listener may stop the hero from inside a contact callback, in the middle of a physics
    // step; the short timer moves the change out of it.
    runtime().performWithDelay(1, [self]() {
        if (Hero* h = self.get())
            if (h->body) h->body->setActive(false);
    });
}

void Hero::pause() {
    isPause = true;
    stopMoveEffect();
    deactivateBodySoon();
}

void Hero::stop() {
    deactivateBodySoon();
    // In this state onEnterFrame returns at once and onUpdate no longer reports Dead.
    state = HeroState::Stop;
    stopMoveEffect();
    endSquash();
    AnimationUtils::fadeOut(view);
}

// Gives the share of height lost at t seconds after a touch; negative means taller than normal.
// Outside the effect's time, or with no strength, it is 0.
float Hero::squashAt(float t, float strength) {
    if (t < 0.f || t >= SQUASH_TIME || strength <= 0.f) return 0.f;
    const float full = SQUASH_MAX * std::min(strength, 1.f);
    // Held flat for the first frames of the touch, so the eye catches it...
    constexpr float kHold = 0.06f;
    // Eases from full down to 0.8 of it; half way through the hold it is at 0.95.
    if (t < kHold) return full * (1.f - 0.2f * (t / kHold) * (t / kHold));
    // ...then a damped spring: a little tall a tenth of a second later, still after.
    constexpr float kTwoPi = 6.2831853f;
    const float u = t - kHold;
    const float fade = 1.f - t / SQUASH_TIME;
    // Dividing by the fade's value at kHold makes this part begin at exactly 0.8 of full, so the
    // two curves meet without a jump. The cosine is at its lowest 0.11 s after the hold, which is
    // the tall moment, and the fade reaches 0 at SQUASH_TIME.
    return 0.8f * full * std::exp(-u / 0.09f) * std::cos(kTwoPi * u / 0.22f) * fade / (1.f - kHold / SQUASH_TIME);
}

void Hero::squash(float strength) {
    squashStrength_ = std::clamp(strength, 0.f, 1.f);
    squashT_ = 0.f;
    // A step of no time shows the flat shape at once instead of a frame later. A squash still
    // running is replaced.
    squashStep(0.f);
}

void Hero::squashStep(float dt) {
    if (!view || squashT_ >= SQUASH_TIME) return;
    squashT_ += dt;
    const float k = squashAt(squashT_, squashStrength_);
    // k alone can't mark the end: it is also 0 for a strength of 0 and passes through 0 as the
    // spring swings.
    if (k == 0.f && squashT_ >= SQUASH_TIME) {
        endSquash();
        return;
    }
    // Flattened about the ball's centre, then moved down so that its bottom stays on the rock.
    view->nudge.stretchY = 1.f - k;
    // With k = 0.25 the ball is 0.75 high and 1.2 wide, and its centre moves down by a quarter of
    // RADIUS, just what flattening lifted its bottom by.
    view->nudge.stretchX = 1.f + 0.8f * k;
    view->nudge.dy = RADIUS * k;
}

void Hero::endSquash() {
    // A time of SQUASH_TIME is the mark for no squash, at which squashStep returns early.
    squashT_ = SQUASH_TIME;
    if (view) view->nudge = {};
}

void Hero::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
    // pX is the x the frame tick pins to. Were only the view moved, the next tick would take the
    // move for physics and put the hero back.
    pX = x;
    pY = y;
}

bool Hero::isFallenOff() const { return view && view->y + deltaYDead >= Screen::BOTTOM; }

void Hero::shouldCharacterChanged() {
    std::string chosen = context().prefs().getString("playing_hero", std::string(HERO_PREFIX) + "hero_01");
    // The stored choice carries the prefix and frame names don't; a value without it is used as it
    // stands.
    if (chosen.rfind(HERO_PREFIX, 0) == 0) chosen.erase(0, std::string(HERO_PREFIX).size());
    if (chosen != frameName) {
        changeCharacter(chosen);
        frameName = chosen;
    }
    // Done even when the hero is the same, since the colour preference may have changed.
    updateMoveEffect(chosen);
}

// The physics body is attached to view, not to the character, so swapping the drawing leaves it
// alone.
void Hero::changeCharacter(const std::string& frame) {
    if (character) {
        character->destroy();
        character = nullptr;
    }
    Character::Opts co;
    co.parent = this;
    co.frameName = frame;
    co.scale = scale;
    character = add<Character>(co);
    character->startBlink();
}

engine::Color Hero::effectColor(const std::string& frame) const {
    // The player may turn the hero's colour off for the trail and the glow: they go black.
    if (!context().prefs().getBool("use_hero_color", true)) return {0, 0, 0, 1};
    return HeroTables::shared().colorOf(frame);
}

void Hero::updateMoveEffect(const std::string& frame) {
    engine::Color c = effectColor(frame);
    // Colours here run from 0 to 1 and the particle manager gets them times 255: 0.5 becomes
    // 127.5.
    context().particles().setMoveEffectColors(c.r * 255.f, c.g * 255.f, c.b * 255.f);
}

void Hero::moveEffect() {
    engine::Runtime& rt = runtime();
    // A restart within the 200 ms replaces the waiting timer, so the trail starts once. Its
    // position is read when the timer fires, not now.
    if (moveEffectTimer_) rt.cancelTimer(moveEffectTimer_);
    engine::Weak<Hero> self = engine::weak(this);
    moveEffectTimer_ = rt.performWithDelay(200, [self]() {
        Hero* h = self.get();
        if (!h || !h->view) return;
        h->moveEffectTimer_ = 0;
        h->context().particles().moveMoveEffect(h->view->x - 10.f, h->view->y);
        h->context().particles().playMoveEffect();
    });
}

void Hero::stopMoveEffect() {
    // A trail still waiting to start must be dropped too, or it would begin after the stop.
    if (moveEffectTimer_) runtime().cancelTimer(moveEffectTimer_);
    moveEffectTimer_ = 0;
    context().particles().stopMoveEffect();
}

void Hero::idleEffect(engine::Group* group) {
    engine::Color c = effectColor(frameName);
    context().particles().setIdleEffectColors(c.r * 255.f, c.g * 255.f, c.b * 255.f);
    context().particles().setIdleEffectGroup(group);
    engine::Point p = view->localToContent(0, 0);
    // The point is in content coordinates; a particle group needs it in its own.
    if (group) p = group->contentToLocal(p.x, p.y);
    context().particles().moveIdleEffect(p.x, p.y);
    context().particles().playIdleEffect();
}

void Hero::stopIdleEffect() { context().particles().stopIdleEffect(); }

const char* heroEventName(HeroEventKind kind) {
    switch (kind) {
        case HeroEventKind::Move:
            return "move";
        case HeroEventKind::Jump:
            return "jump";
        case HeroEventKind::Idle:
            return "idle";
        case HeroEventKind::Dead:
            return "dead";
        case HeroEventKind::GetLeaf:
            return "get_leaf";
        case HeroEventKind::HitCreatures:
            return "hit_creatures";
    }
    return "";
}

void Hero::fireEvent(HeroEventKind kind, BasePoolObject* other) {
    // Moves take a short path of their own: the reused event goes out and other is ignored.
    if (kind == HeroEventKind::Move) {
        if (engine::Log::enabled()) engine::Trace::emit("hero", {{"state", "move"}, {"vx", moveEvent_.vx}});
        if (onHeroEvent) onHeroEvent(moveEvent_);
        else engine::Log::debug("Hero touch is not implemented");
        return;
    }
    if (engine::Trace::isOpen()) {
        nlohmann::json f = {{"state", heroEventName(kind)}};
        if (other) f["kind"] = other->type;
        if (view) f["y"] = view->y;
        engine::Trace::emit("hero", f);
    }
    HeroEvent ev;
    ev.kind = kind;
    ev.target = this;
    ev.other = other;
    // These are the body's own velocities, while a Move carries them with the sign turned.
    if (body) body->linearVelocity(ev.vx, ev.vy);
    if (onHeroEvent) onHeroEvent(ev);
    else engine::Log::debug("Hero touch is not implemented");
}

void Hero::onUpdate(float) {
    // Dead repeats on every update below the line until the state becomes Stop.
    if (view && state != HeroState::Stop && isFallenOff()) {
        fireEvent(HeroEventKind::Dead);
        stopMoveEffect();
    }
}

void Hero::onEnterFrame(const engine::FrameEvent&, float dt) {
    if (state == HeroState::Stop || isPause || !view) return;
    squashStep(dt);
    context().particles().moveMoveEffect(view->x - 10.f, view->y);
    reactLongIdle(dt);
    if (view->x != pX && body) {
        // Only x is pinned; the world scrolls by what physics moved the hero.
        view->setPosition(pX, view->y);
        float vx = 0, vy = 0;
        body->linearVelocity(vx, vy);
        if (state == HeroState::Idle) {
            // Adds up signed distance, so rolling back and forth cancels out: 60 a second over
            // 0.05 s adds 3.
            rollBackLong += vx * dt;
            if (std::fabs(rollBackLong) >= IDLE_ROLL_LIMIT) {
                // Zeroed in the local too, so the Move sent below stops the world in this same
                // frame.
                vx = 0;
                rollBackLong = 0;
                body->setLinearVelocity(0, vy);
            }
        }
        // The world goes against the hero: rolling right at 80 gives −80.
        moveEvent_.vx = -vx;
        moveEvent_.vy = -vy;
        fireEvent(HeroEventKind::Move);
    }
}

void Hero::reactLongIdle(float dt) {
    if (state == HeroState::Stop) return;
    if (state != HeroState::Idle) {
        idleTime = 0;
        return;
    }
    idleTime += dt;
    if (idleTime < LONG_IDLE_TIME) return;
    idleTime = 0;
    // A small hop, as strong upwards as a press of 0.08 s. The state stays Idle, so landing fires
    // no event and a jump is still possible.
    if (body) body->setLinearVelocity(0, JUMP_SPEED_Y * 0.08f);
    engine::Weak<Hero> self = engine::weak(this);
    runtime().performWithDelay(500, [self]() {
        Hero* h = self.get();
        // The second, lower hop is left out if the player has jumped or the hero was stopped in
        // the meantime.
        if (h && h->body && h->state == HeroState::Idle) h->body->setLinearVelocity(0, JUMP_SPEED_Y * 0.05f);
    });
}

void Hero::preCollision(engine::PreCollisionEvent& event) {
    BasePoolObject* other = PhysicObject::ownerOf(event.other);
    // Disabling cancels the push only; the touch still reaches collision, where leaves and
    // creatures are counted.
    if (!other) return;
    // Rocks are the only bodies the hero stands on; it passes through everything else.
    if (other->tagKind != ObjectTag::Rock) event.disable();
}

void Hero::collision(engine::CollisionEvent& event) {
    if (event.phase != engine::ContactPhase::Began) return;
    BasePoolObject* other = PhysicObject::ownerOf(event.other);
    if (!other) return;
    // Leaves, creatures and maces count once per placement: the first touch marks them hit.
    auto firstTouch = [&](HeroEventKind kind) {
        if (other->hit) return;
        // Set before the event goes out, so a touch during its handling does not count again.
        other->hit = true;
        fireEvent(kind, other);
    };
    switch (other->tagKind) {
        case ObjectTag::Rock: {
            float vx = 0, vy = 0;
            if (body) body->linearVelocity(vx, vy);
            // Only a hero that is not rising lands; brushing a rock on the way up leaves the jump
            // going.
            if (vy >= 0 && state == HeroState::Jump) {
                state = HeroState::Idle;
                fireEvent(HeroEventKind::Idle, other);
            }
            break;
        }
        case ObjectTag::Saw:
            if (!other->hit) fireEvent(HeroEventKind::Dead, other);
            break;
        case ObjectTag::Leaf:
            firstTouch(HeroEventKind::GetLeaf);
            break;
        case ObjectTag::Creature:
            firstTouch(HeroEventKind::HitCreatures);
            break;
        case ObjectTag::Mace:
            firstTouch(HeroEventKind::Dead);
            break;
        case ObjectTag::Other:
            break;
    }
}

void Hero::preDestroy() {
    stopMoveEffect();
    context().fps().unregisterListener(this);
}

void Hero::displayObjectDeleted(engine::DisplayObject* obj) {
    // The body goes with its display object. Clearing the pointer lets the body tests elsewhere,
    // such as in delayed timers, skip it.
    if (obj == view) body = nullptr;
    ViewGroup::displayObjectDeleted(obj);
}

}  // namespace game

#include "game/world/Mace.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

namespace {
engine::PhysicsBody* bodyOf(const engine::DisplayObject* d) {
    // Only the physics world attaches bodies to display objects.
    return d ? static_cast<engine::PhysicsBody*>(d->body) : nullptr;
}
}  // namespace

Mace::~Mace() {
    leaveTicker();
    removePieces();
}

void Mace::onCreate(const Options& options) {
    (void)options;
    build(Screen::WIDTH * 2.f, 0.f, LINK_SPACING,
          static_cast<int>(std::floor(Screen::HEIGHT / LINK_SPACING)));
}

void Mace::build(float x, float y, float spacing, int count) {
    engine::Group* pieces = parent && parent->group() ? parent->group() : group();
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    const auto& data = *context().globals()._PHYSICS_DATA_;
    Props linkProps;
    linkProps.frameName = "chain";
    engine::PhysicsBody* above = nullptr;
    engine::Image* last = nullptr;
    for (int i = 1; i <= count; ++i) {
        engine::Image* link = Display::newImage(pieces, x, y + (i - 1) * spacing, imagePath, linkProps);
        link->owner = this;
        link->name = "link";
        links.push_back(link);
        if (world) {
            engine::PhysicsBody* b =
                world->addBody(link, engine::BodyType::Dynamic, data.fixtureDefs("chain"));
            if (i == 1) {
                anchorLink =
                    world->newTargetJoint(b, x, y, ANCHOR_MAX_FORCE, ANCHOR_FREQUENCY, ANCHOR_DAMPING);
            } else {
                world->newPivotJoint(above, b, x, last->y + HALF_LINK - 1.f);
            }
            above = b;
        }
        last = link;
    }
    targetX_ = x;
    targetY_ = y;

    Props ballProps;
    ballProps.frameName = "mace_01";
    mace = Display::newImage(pieces, x, 0, imagePath, ballProps);
    const float lastY = last ? last->y : y - HALF_LINK;
    mace->setPosition(x, lastY + HALF_LINK + mace->height() * 0.5f - 2.f);
    mace->owner = this;
    mace->name = "mace_cir";
    if (world) {
        engine::PhysicsBody* b = world->addBody(mace, engine::BodyType::Dynamic, data.fixtureDefs("mace_01"));
        if (above) world->newWeldJoint(above, b, x, lastY + HALF_LINK - 5.f);
    }
    links.push_back(mace);
    baseY = lastY + HALF_LINK;
    offset = Screen::LEFT - Screen::WIDTH * 0.5f;
}

void Mace::setAttribute(int a) {
    attribute = a;
    if (a == 2)
        pull();
    else
        dangle();
}

void Mace::setPosition(float x, float y) {
    baseY = y;
    applyPosition(x, y);
    // Placed anew, the chain starts as a fresh one would: the joints' impulses from its last
    // life would otherwise push its first steps.
    for (engine::Image* link : links)
        if (engine::PhysicsBody* b = bodyOf(link)) b->clearJointImpulses();
    pausePhysic(false);
}

void Mace::applyPosition(float x, float y) {
    const int n = chainLength();
    const float top = y - n * LINK_SPACING;
    for (int i = 0; i < n; ++i) {
        engine::Image* link = links[static_cast<size_t>(i)];
        if (!link) continue;
        // Upright too: a turned link would pull its joints out of line.
        link->rotation = 0.f;
        link->setPosition(x, top + i * LINK_SPACING);
    }
    if (mace) {
        mace->rotation = 0.f;
        mace->setPosition(x, y - LINK_SPACING + HALF_LINK + mace->height() * 0.5f - 2.f);
    }
    setTarget(x, top);
    // Straight means at rest: a chain parked mid-swing would otherwise keep its speeds.
    stopMotion();
}

void Mace::translate(float dx, float dy) {
    (void)dy;
    for (engine::Image* link : links)
        if (link) link->translate(dx, 0);
    setTarget(targetX_ + dx, targetY_);
}

void Mace::dangle() {
    if (engine::PhysicsBody* b = bodyOf(mace)) b->setLinearVelocity(-SWING_SPEED, 0);
}

void Mace::pull() {
    // Held straight from here on: the links leave the simulation (see pausePhysic).
    ticking_ = true;
    pausePhysic(false);
    stopMotion();
    if (!pullAnimator) pullAnimator = engine::Stroke{0.f, PULL_DURATION};
    engine::Stroke& a = *pullAnimator;
    pullRange = baseY + 3.f * (mace ? mace->height() : 0.f);
    a.t = 0.f;
    a.b = baseY;
    a.c = -pullRange;
    // The first wait, 900, 1200 or 1500 ms, runs like the pauses at either end.
    a.delaying = true;
    a.delayLeft = static_cast<float>(runtime().random().next(3, 5) * PULL_START_STEP_MS / 1000.0);
    context().fps().registerListener(this);
}

void Mace::onPulling(float dt) {
    if (!pullAnimator) return;
    engine::Stroke& a = *pullAnimator;
    // Held straight where it waits: left to the solver, a chain of 35 pivots under a ball ten
    // times a link's mass bounces.
    if (a.delaying) applyPosition(targetX_, a.b);
    if (a.held(dt)) return;
    bool turned = false;
    const float y = a.swing(dt, engine::Easing::inOutQuad, baseY, baseY - pullRange, pullRange, turned);
    applyPosition(targetX_, y);
    if (turned) a.hold(PULL_PAUSE);
}

void Mace::pausePhysic(bool paused) {
    // A pulled chain is put straight where it belongs every frame and touches nothing: only
    // its ball, which can kill, stays in the world. Solving the links would only move them
    // for the next frame to put them back.
    for (engine::Image* link : links)
        if (engine::PhysicsBody* b = bodyOf(link)) b->setActive(!paused && (!ticking_ || link == mace));
}

void Mace::onUpdate(float dt) {
    if (targetX_ < offset) {
        recycle();
        return;
    }
    translate(finalSpeed * dt, 0);
}

void Mace::onEnterFrame(const engine::FrameEvent& event, float dt) {
    (void)event;
    onPulling(dt);
}

void Mace::resume() {
    hit = false;
    isPause = false;
    if (view) view->isVisible = true;
    for (engine::Image* link : links)
        if (link) link->isVisible = true;
    pausePhysic(false);
}

void Mace::preRecycle() {
    isPause = true;
    if (view) view->isVisible = false;
    for (engine::Image* link : links)
        if (link) link->isVisible = false;
    setPosition(Screen::WIDTH * 2.f, 0.f);
    attribute.reset();
    pausePhysic(true);
    leaveTicker();
}

void Mace::preDestroy() {
    leaveTicker();
    removePieces();
}

void Mace::displayObjectDeleted(engine::DisplayObject* obj) {
    for (size_t i = 0; i < links.size(); ++i) {
        if (links[i] != obj) continue;
        links[i] = nullptr;
        // The joints went with the body.
        if (i == 0) anchorLink = nullptr;
    }
    if (obj == mace) mace = nullptr;
    ViewGroup::displayObjectDeleted(obj);
}

void Mace::setTarget(float x, float y) {
    targetX_ = x;
    targetY_ = y;
    if (anchorLink) anchorLink->setTarget(x, y);
}

void Mace::stopMotion() {
    for (engine::Image* link : links) {
        if (engine::PhysicsBody* b = bodyOf(link)) {
            b->setLinearVelocity(0, 0);
            b->setAngularVelocity(0);
        }
    }
}

void Mace::leaveTicker() {
    if (!ticking_) return;
    context().fps().unregisterListener(this);
    ticking_ = false;
}

void Mace::removePieces() {
    // The links live in another view's group: take them away with the mace. The target
    // joint goes first, with the fixed body it pulls against.
    if (anchorLink) {
        if (engine::PhysicsWorld* world = engine::PhysicsWorld::current()) world->removeJoint(anchorLink);
        anchorLink = nullptr;
    }
    for (engine::Image*& link : links) {
        engine::Image* piece = link;
        link = nullptr;
        if (!piece) continue;
        piece->owner = nullptr;
        if (piece->parent()) piece->removeSelf();
    }
    links.clear();
    mace = nullptr;
}

}  // namespace game

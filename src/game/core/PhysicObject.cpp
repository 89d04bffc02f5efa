/*
 * Builds a scrolling world object from its options, moves it while in play and switches it off and
 * on around its time in a pool. Creation makes the artwork, sets the recycling limit and adds a
 * static body whose collisions are passed to the virtual hooks. Each update then moves the view by
 * the current speed until it has passed the limit.
 */
#include "game/core/PhysicObject.h"

#include "game/core/Display.h"
#include "game/core/Fatal.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

BasePoolObject* PhysicObject::ownerOf(const engine::DisplayObject* obj) {
    return obj ? dynamic_cast<BasePoolObject*>(obj->owner) : nullptr;
}

void PhysicObject::onCreate(const Options& options) {
    // This is a copy, so onPreCreate can adjust the options without touching the caller's.
    // Everything below reads the adjusted copy.
    Opts o = static_cast<const Opts&>(options);
    onPreCreate(o);
    // Sequence data wins over a plain name, which then only picks the frame. With neither there is
    // nothing to show, and creation stops.
    if (!o.sequenceData.empty()) {
        Props p;
        if (!o.name.empty()) p.frameName = o.name;
        view = Display::newSprite(nullptr, 0, 0, imagePath, o.sequenceData, p);
    } else if (!o.name.empty()) {
        Props p;
        p.frameName = o.name;
        view = Display::newImage(nullptr, 0, 0, imagePath, p);
    } else {
        fatal("Physic Object: name or sequenceData is required");
    }
    name = o.name;
    type = o.type;
    view->anchorX = o.anchorX;
    view->anchorY = o.anchorY;
    view->xScale = view->yScale = o.scale;
    if (o.x) view->x = *o.x;
    view->name = name;
    // The limit lies half a screen and half the view's width beyond the left edge. With LEFT 0,
    // WIDTH 320 and a view 40 wide, it is 0 - 160 - 20 = -180.
    offset = Screen::LEFT - Screen::WIDTH * 0.5f - view->width() * 0.5f;
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current()) {
        // The outlines are drawn around the artwork's centre; the body sits on the display
        // object's anchor (a rock's top edge), so the outline moves onto the art.
        const float dx = (0.5f - view->anchorX) * view->width() * view->xScale;
        // With anchorY 0, a height of 40 and a scale of 1, dy is 20. A centred anchor gives 0 and
        // leaves the outline where it is.
        const float dy = (0.5f - view->anchorY) * view->height() * view->yScale;
        std::vector<engine::FixtureDef> fixtures = context().globals()._PHYSICS_DATA_->fixtureDefs(name);
        for (engine::FixtureDef& f : fixtures) {
            for (engine::Point& p : f.polygon) {
                p.x += dx;
                p.y += dy;
            }
            f.center.x += dx;
            f.center.y += dy;
        }
        body = world->addBody(view, engine::BodyType::Static, fixtures);
        // The callbacks hold a weak reference, so a collision reported after this object is gone
        // finds null and does nothing.
        engine::Weak<PhysicObject> self = engine::weak(this);
        body->onCollision = [self](engine::CollisionEvent& e) {
            if (PhysicObject* p = self.get()) p->collision(e);
        };
        body->onPreCollision = [self](engine::PreCollisionEvent& e) {
            if (PhysicObject* p = self.get()) p->preCollision(e);
        };
    }
    onPostCreate(o);
}

void PhysicObject::displayObjectDeleted(engine::DisplayObject* obj) {
    if (obj == view) body = nullptr;  // the body went with its display object
    View::displayObjectDeleted(obj);
}

void PhysicObject::setAttribute(std::optional<int> a) {
    attribute = a;
    playAttributes();
}

void PhysicObject::onUpdate(float dt) {
    onMove(dt);
    onRotate(dt);
}

void PhysicObject::onMove(float dt) {
    if (!view) return;
    // The test uses the position left by the previous update. An object past the limit is recycled
    // and not moved again.
    if (view->x < offset) {
        recycle();
        return;
    }
    view->translate(finalSpeed * dt, 0);
}

void PhysicObject::resume() {
    hit = false;
    isPause = false;
    if (view) view->isVisible = true;
    if (body) body->setActive(true);
}

// Pool::inRecycledCondition checks the pause flag and the hidden view set here. Without them,
// acquire would drop the object from its stack instead of handing it out.
void PhysicObject::preRecycle() {
    isPause = true;
    if (view) view->isVisible = false;
    if (body) body->setActive(false);
}

}  // namespace game

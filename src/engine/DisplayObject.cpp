/*
 * Places the nodes of the scene graph: a node's transform is built from its own fields, chained
 * through its parent groups to reach content coordinates, and then used for bounds and hit tests.
 * Moves and turns made through setPosition or set are passed on to an attached body, while a
 * direct write to x, y or rotation is not. On deletion the body hears of it first, then the owner.
 */
#include "engine/DisplayObject.h"

#include <cassert>

#include "engine/Group.h"

namespace engine {

DisplayObject::~DisplayObject() {
    if (body) body->displayDeleted();
    if (owner) owner->displayObjectDeleted(this);
}

void DisplayObject::setPosition(float px, float py) {
    x = px;
    y = py;
    if (body) body->displayMoved();
}

float DisplayObject::get(Prop p) const {
    switch (p) {
        case Prop::X: return x;
        case Prop::Y: return y;
        case Prop::Rotation: return rotation;
        case Prop::XScale: return xScale;
        case Prop::YScale: return yScale;
        case Prop::Alpha: return alpha;
        case Prop::Width: return width();
        case Prop::Height: return height();
        case Prop::Count: break;
    }
    return 0.f;
}

void DisplayObject::set(Prop p, float v) {
    switch (p) {
        case Prop::X: setPosition(v, y); break;
        case Prop::Y: setPosition(x, v); break;
        case Prop::Rotation:
            rotation = v;
            if (body) body->displayMoved();
            break;
        case Prop::XScale: xScale = v; break;
        case Prop::YScale: yScale = v; break;
        case Prop::Alpha: alpha = v; break;
        case Prop::Width: setWidth(v); break;
        case Prop::Height: setHeight(v); break;
        case Prop::Count: break;
    }
}

Affine DisplayObject::localTransform() const {
    // The factor multiplied in last acts on a point first, so the order is scale, turn, shift.
    // With x 100, y 0, rotation 90 and xScale 2, local (10, 0) becomes (20, 0), then (0, 20), then
    // (100, 20).
    Affine t = Affine::translate(x, y);
    if (rotation != 0.f) t = t * Affine::rotateDegrees(rotation);
    if (xScale != 1.f || yScale != 1.f) t = t * Affine::scale(xScale, yScale);
    return t;
}

Affine DisplayObject::drawTransform() const {
    if (nudge.none()) return localTransform();
    Affine t = Affine::translate(x + nudge.dx, y + nudge.dy);
    // Multiplied in ahead of the turn, the stretch acts on the already turned picture; after the
    // turn it would follow the object's own axes.
    if (nudge.stretchX != 1.f || nudge.stretchY != 1.f) t = t * Affine::scale(nudge.stretchX, nudge.stretchY);
    const float turn = rotation + nudge.rotation;
    if (turn != 0.f) t = t * Affine::rotateDegrees(turn);
    if (xScale != 1.f || yScale != 1.f) t = t * Affine::scale(xScale, yScale);
    return t;
}

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    for (const Group* p = parent_; p; p = p->parent()) {
        Point off = p->childOffset();
        // Walking upwards, each parent goes on the left. Its child offset sits between its own
        // transform and the child's, so it is scaled and turned with the group.
        t = p->localTransform() * Affine::translate(off.x, off.y) * t;
    }
    return t;
}

Point DisplayObject::contentToLocal(float cx, float cy) const { return contentTransform().inverse().apply({cx, cy}); }

Point DisplayObject::localToContent(float lx, float ly) const { return contentTransform().apply({lx, ly}); }

static Bounds boundsThrough(const DisplayObject& o, const Affine& t) {
    Bounds b;
    if (o.isGroup()) {
        const auto& g = static_cast<const Group&>(o);
        Point off = g.childOffset();
        Affine inner = t * Affine::translate(off.x, off.y);
        for (int i = 0; i < g.numChildren(); ++i) {
            Bounds cb = boundsThrough(*g.child(i), inner * g.child(i)->localTransform());
            // Children without bounds, such as empty groups, are skipped so that their zeroed
            // fields don't pull the box towards (0, 0). For the others two opposite corners do, as
            // the child's box is already axis-aligned in the target space.
            if (!cb.empty) {
                b.add({cb.xMin, cb.yMin});
                b.add({cb.xMax, cb.yMax});
            }
        }
        return b;
    }
    Point o0 = o.boxOrigin();
    float w = o.width(), h = o.height();
    // All four corners are needed, since under a rotation any of them can be the outermost.
    b.add(t.apply(o0));
    b.add(t.apply({o0.x + w, o0.y}));
    b.add(t.apply({o0.x, o0.y + h}));
    b.add(t.apply({o0.x + w, o0.y + h}));
    return b;
}

Bounds DisplayObject::contentBounds() const { return boundsThrough(*this, contentTransform()); }

Bounds DisplayObject::parentBounds() const { return boundsThrough(*this, localTransform()); }

bool DisplayObject::hits(Point content) const {
    // Testing in the object's own space keeps the check exact for rotated objects, whose
    // contentBounds are larger than the shape itself.
    Point l = contentToLocal(content.x, content.y);
    Point o = boxOrigin();
    return l.x >= o.x && l.x <= o.x + width() && l.y >= o.y && l.y <= o.y + height();
}

bool DisplayObject::isShown() const {
    for (const DisplayObject* o = this; o; o = o->parent()) {
        if (!o->isVisible) return false;
    }
    return true;
}

void DisplayObject::removeSelf() {
    assert(parent_ && "removeSelf on an object outside the scene graph");
    if (parent_) parent_->release(this);  // the released unique_ptr deletes this
}

}  // namespace engine

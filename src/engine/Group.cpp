/*
 * Owns child objects in a bottom-to-top list and measures, hit-tests and draws them as one object.
 * The insert calls set an object's parent and release or clear reset it, so the parent and the
 * list holding the object change together. Bounds are not stored: size and anchor offset are
 * worked out from the children on each call.
 */
#include "engine/Group.h"

#include <algorithm>

namespace engine {

Group::~Group() { clear(); }

void Group::clear() {
    // Top first, the way removing a group removes what it shows.
    while (!children_.empty()) {
        // Held until the end of the pass, so the child is destroyed only after it has left the
        // list and lost its parent.
        std::unique_ptr<DisplayObject> last = std::move(children_.back());
        children_.pop_back();
        last->parent_ = nullptr;
    }
}

DisplayObject* Group::insert(std::unique_ptr<DisplayObject> obj) {
    DisplayObject* raw = obj.get();
    raw->parent_ = this;
    children_.push_back(std::move(obj));
    // An ordinary child must not use up kept slots: with 2 kept and 4 children now present,
    // capacity is raised to at least 6.
    if (keptRoom_ && children_.capacity() < children_.size() + keptRoom_) children_.reserve(children_.size() + keptRoom_);
    return raw;
}

void Group::keepRoom(int n) {
    if (n <= 0) return;
    keptRoom_ += static_cast<size_t>(n);
    if (children_.capacity() < children_.size() + keptRoom_) children_.reserve(children_.size() + keptRoom_);
}

DisplayObject* Group::insertKept(std::unique_ptr<DisplayObject> obj) {
    // Gives up one kept slot for this child; the capacity already covers it, so push_back does not
    // reallocate.
    if (keptRoom_) --keptRoom_;
    DisplayObject* raw = obj.get();
    raw->parent_ = this;
    children_.push_back(std::move(obj));
    return raw;
}

DisplayObject* Group::insert(DisplayObject* existing) {
    if (!existing) return nullptr;
    std::unique_ptr<DisplayObject> held;
    if (existing->parent_) held = existing->parent_->release(existing);
    if (!held) return nullptr;  // not in any group: nobody to take it from
    return insert(std::move(held));
}

void Group::insertAt(int index, DisplayObject* existing) {
    if (!insert(existing)) return;
    // The object is already on top and counted here, so index is its final position: in A B C,
    // moving A to 1 gives B A C.
    index = std::clamp(index, 0, numChildren() - 1);
    std::unique_ptr<DisplayObject> top = std::move(children_.back());
    children_.pop_back();
    children_.insert(children_.begin() + index, std::move(top));
}

std::unique_ptr<DisplayObject> Group::release(DisplayObject* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            std::unique_ptr<DisplayObject> out = std::move(children_[i]);
            children_.erase(children_.begin() + static_cast<long>(i));
            out->parent_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

Bounds Group::childBounds() const {
    Bounds b;
    for (const auto& c : children_) {
        Bounds cb = c->parentBounds();
        if (cb.empty) continue;
        b.add({cb.xMin, cb.yMin});
        b.add({cb.xMax, cb.yMax});
    }
    return b;
}

float Group::width() const { return childBounds().width(); }
float Group::height() const { return childBounds().height(); }

Point Group::childOffset() const {
    if (!anchorChildren) return {0.f, 0.f};
    Bounds b = childBounds();
    if (b.empty) return {0.f, 0.f};
    // Children spanning x 10 to 30 with anchorX 0.5 move by -(10 + 0.5 * 20) = -20 and so span -10
    // to 10.
    return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

Point Group::boxOrigin() const {
    Bounds b = childBounds();
    Point off = childOffset();
    return {b.xMin + off.x, b.yMin + off.y};
}

bool Group::hits(Point content) const {
    for (const auto& c : children_)
        if ((c->isVisible || c->isHitTestable) && c->hits(content)) return true;
    return false;
}

void Group::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    Point off = childOffset();
    Affine inner = (off.x != 0.f || off.y != 0.f) ? world * Affine::translate(off.x, off.y) : world;
    for (const auto& c : children_) {
        if (!c->isVisible) continue;
        // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and a child at 0 is
        // skipped with everything below it.
        float a = alpha * c->alpha;
        if (a <= 0.f) continue;
        Color t{tint.r * c->tint.r, tint.g * c->tint.g, tint.b * c->tint.b, tint.a * c->tint.a};
        c->draw(canvas, inner * c->drawTransform(), a, t);
    }
}

}  // namespace engine

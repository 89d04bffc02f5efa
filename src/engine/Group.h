#pragma once

#include <memory>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

// A display group: draws its children in order (later ones on top) in its own coordinates.
class Group : public DisplayObject {
public:
    Group() = default;
    ~Group() override;

    // When true the group is placed by its anchor over its children's bounds instead of by
    // its origin.
    bool anchorChildren = false;

    // Takes ownership and puts the object on top. Returns the object.
    DisplayObject* insert(std::unique_ptr<DisplayObject> obj);
    template <class T>
    T* add(std::unique_ptr<T> obj) {
        T* raw = obj.get();
        insert(std::unique_ptr<DisplayObject>(std::move(obj)));
        return raw;
    }
    // Moves an object that is already in some group (or this one) to the top of this group.
    DisplayObject* insert(DisplayObject* existing);
    // Moves an object to position index (0 is the bottom); clamped.
    void insertAt(int index, DisplayObject* existing);
    // Takes a child out without deleting it; null when it is not a child.
    std::unique_ptr<DisplayObject> release(DisplayObject* child);
    // Keeps room for n more children that must be put on top without allocating (insertKept).
    void keepRoom(int n);
    // Puts a child on top from the room kept for it.
    DisplayObject* insertKept(std::unique_ptr<DisplayObject> obj);

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
    int indexOf(const DisplayObject* child) const;
    void clear();

    float width() const override;
    float height() const override;
    bool isGroup() const override { return true; }
    Point boxOrigin() const override;
    // Bounds of the children in this group's own coordinates.
    Bounds childBounds() const;
    // Translation applied to children: non-zero only with anchorChildren.
    Point childOffset() const;

    bool hits(Point content) const override;
    // Whether touches at a content point may reach the children (false outside a clip).
    virtual bool reachesChildrenAt(Point content) const {
        (void)content;
        return true;
    }
    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;

private:
    std::vector<std::unique_ptr<DisplayObject>> children_;
    size_t keptRoom_ = 0;
};

}  // namespace engine

#pragma once

#include <memory>
#include <vector>

#include "engine/Group.h"
#include "game/core/BaseView.h"
#include "game/core/Fatal.h"

namespace game {

// A view that owns a display group and child views, in drawing order.
class ViewGroup : public BaseView {
public:
    ~ViewGroup() override;

    bool shouldUpdateChildrenSpeed = true;

    void init(const Options& options) override;
    engine::Group* group() const { return static_cast<engine::Group*>(view); }

    // Takes a child made for this group (or moves one from another group) and puts its display
    // object on top. Adding a child that is already here does nothing.
    void addChild(std::unique_ptr<BaseView> child);
    void addChild(BaseView* child);
    // Keeps room in the child list for n more children that must arrive without allocating
    // (a pool's spares, see adopt).
    void keepRoom(int n);
    // Takes a child made ahead whose display object waits outside every group, into room
    // kept for it: as addChild would have taken it when it was made.
    void adopt(std::unique_ptr<BaseView> child, std::unique_ptr<engine::DisplayObject> display);
    // Destroys every child, last added first.
    void removeAll();
    // The child at position i (from 1), or null.
    BaseView* childAt(int i) const;
    int numChildren() const { return static_cast<int>(children_.size()); }

    void update(float dt) override;
    void updateChildren(float dt);
    void updateSpeed(float newSpeed) override;
    void destroy() override;

private:
    void keepRoomNow();
    struct Child {
        std::unique_ptr<BaseView> view;
        bool walked;  // its walkedByGroup when it came
    };
    std::vector<Child> children_;
    // The children the walks visit, in the same order: the walks pass the others by without a
    // look, and a few hundred glows sit in one group.
    std::vector<BaseView*> walked_;
    size_t keptRoom_ = 0;
};

// Makes a view of class T and gives it to options.parent, which owns it from then on.
template <class T>
T* add(const typename T::Opts& options) {
    std::unique_ptr<T> obj = create<T>(options);
    T* raw = obj.get();
    if (!options.parent) fatal("add<T> needs a parent; make a view without one with create<T>");
    options.parent->addChild(std::unique_ptr<BaseView>(std::move(obj)));
    return raw;
}

}  // namespace game

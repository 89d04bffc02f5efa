/*
 * Keeps a group's children in two lists that must change together: children_ owns them in drawing
 * order, walked_ points at those that update and updateSpeed visit. A child enters through the
 * owning addChild, which the pointer overload calls after taking it from its old group, or through
 * adopt, which skips the pool's parking step. Removal works from the back, so both lists shrink in
 * step.
 */
#include "game/core/ViewGroup.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Pool.h"

namespace game {

ViewGroup::~ViewGroup() {
    // Children go first, as destroy does, so no child outlives the group it draws in.
    walked_.clear();
    while (!children_.empty()) children_.pop_back();
}

void ViewGroup::init(const Options& options) {
    parent = options.parent;
    view = options.group ? options.group : Display::newGroup(nullptr);
    view->owner = this;
    setImageSheet(options.sheetName);
    id = options.id;
    shouldUpdateChildrenSpeed = options.shouldUpdateChildrenSpeed;
    speed = options.speed;
    speedScale = options.speedScale;
    finalSpeed = speed * speedScale;
    walked_.clear();
    children_.clear();
    onCreate(options);
    if (view) applyViewData(options);
}

// When park answers true the pool holds the child, so neither list nor the display group changes
// here.
void ViewGroup::addChild(std::unique_ptr<BaseView> child) {
    if (!child) return;
    BaseView* raw = child.get();
    if (raw->parent == this && raw->addedToViewGroup) return;
    // A pool's spare is held back until its first use.
    if (hasContext() && context().pools().park(this, child)) return;
    if (raw->view && view) group()->insert(raw->view);
    raw->parent = this;
    // Asked once and stored with the child, so later removal matches what was put in walked_ even
    // if the answer changes.
    const bool walked = raw->walkedByGroup();
    children_.push_back({std::move(child), walked});
    if (walked) walked_.push_back(raw);
    raw->addedToViewGroup = true;
    // Positions count from 1, as childAt expects.
    raw->index = static_cast<int>(children_.size());
    keepRoomNow();
}

void ViewGroup::keepRoom(int n) {
    if (n <= 0) return;
    keptRoom_ += static_cast<size_t>(n);
    keepRoomNow();
}

// Room is kept on top of the present size, so ordinary adds don't use it up: 3 children with 2
// kept need capacity 5, and after another addChild, 6.
void ViewGroup::keepRoomNow() {
    if (!keptRoom_) return;
    if (children_.capacity() < children_.size() + keptRoom_) children_.reserve(children_.size() + keptRoom_);
    if (walked_.capacity() < walked_.size() + keptRoom_) walked_.reserve(walked_.size() + keptRoom_);
}

void ViewGroup::adopt(std::unique_ptr<BaseView> child, std::unique_ptr<engine::DisplayObject> display) {
    if (!child) return;
    BaseView* raw = child.get();
    // This child uses one kept place, so the push_back below finds capacity already there.
    if (keptRoom_) --keptRoom_;
    if (display && view) group()->insertKept(std::move(display));
    raw->parent = this;
    const bool walked = raw->walkedByGroup();
    children_.push_back({std::move(child), walked});
    if (walked) walked_.push_back(raw);
    raw->addedToViewGroup = true;
    raw->index = static_cast<int>(children_.size());
}

void ViewGroup::addChild(BaseView* child) {
    if (!child) return;
    if (child->parent == this && child->addedToViewGroup) return;
    // Take it from the group that owns it now.
    if (ViewGroup* old = child->parent; old && child->addedToViewGroup) {
        for (size_t i = 0; i < old->children_.size(); ++i) {
            if (old->children_[i].view.get() == child) {
                // Ownership moves out before the erase, which would otherwise delete the child.
                std::unique_ptr<BaseView> owned = std::move(old->children_[i].view);
                if (old->children_[i].walked) old->walked_.erase(std::find(old->walked_.begin(), old->walked_.end(), child));
                old->children_.erase(old->children_.begin() + static_cast<long>(i));
                child->addedToViewGroup = false;
                addChild(std::move(owned));
                return;
            }
        }
    }
}

void ViewGroup::removeAll() {
    while (!children_.empty()) {
        // The child leaves both lists before its destroy runs, so code called from there finds the
        // group already without it.
        std::unique_ptr<BaseView> last = std::move(children_.back().view);
        if (children_.back().walked) walked_.pop_back();
        children_.pop_back();
        last->addedToViewGroup = false;
        last->destroy();
    }
}

BaseView* ViewGroup::childAt(int i) const {
    if (i < 1 || i > static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(i - 1)].view.get();
}

void ViewGroup::update(float dt) {
    if (isPause) return;
    onUpdate(dt);
    updateChildren(dt);
}

void ViewGroup::updateChildren(float dt) {
    // By position: a child added during the walk is reached in the same walk.
    for (size_t i = 0; i < walked_.size(); ++i) walked_[i]->update(dt);
}

// Children get the unscaled speed: 100 with a speedScale of 0.5 makes finalSpeed 50 here but
// passes 100 down. A paused group ignores the change.
void ViewGroup::updateSpeed(float newSpeed) {
    if (isPause) return;
    speed = newSpeed;
    finalSpeed = speed * speedScale;
    if (!shouldUpdateChildrenSpeed) return;
    for (size_t i = 0; i < walked_.size(); ++i) walked_[i]->updateSpeed(newSpeed);
}

void ViewGroup::destroy() {
    preDestroy();
    removeAll();
    destroyDisplay();
    postDestroy();
}

}  // namespace game

/*
 * Ties a game object to its display object through creation, updates and teardown. Either side may
 * go first: destroy and the destructor take the display object down, while displayObjectDeleted
 * clears the pointer when the scene graph deletes it.
 */
#include "game/core/BaseView.h"

#include "engine/Runtime.h"
#include "game/core/ViewGroup.h"
#include "game/core/Display.h"

namespace game {

BaseView::~BaseView() {
    // A view deleted without destroy() still takes its display object off the screen.
    if (view) {
        // Cleared before the removal, so the display object does not call back into a view that is
        // being destroyed.
        view->owner = nullptr;
        if (engine::Runtime::exists()) engine::Runtime::current().tweens().cancel(view);
        if (view->parent()) view->removeSelf();
        view = nullptr;
    }
}

void BaseView::setImageSheet(const std::string& module) {
    sheetInfo = engine::ImageSheet::get(module);
    imagePath = engine::ImageSheet::moduleToPath(module);
}

void BaseView::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
}

void BaseView::resume() {
    hit = false;
    isPause = false;
    if (view) view->isVisible = true;
}

void BaseView::update(float dt) {
    if (isPause) return;
    onUpdate(dt);
}

void BaseView::updateSpeed(float newSpeed) {
    // A speed sent while paused is dropped, not stored for resume.
    if (isPause) return;
    speed = newSpeed;
    finalSpeed = speed * speedScale;
}

void BaseView::reset() { BasePoolObject::reset(); }

void BaseView::displayObjectDeleted(engine::DisplayObject* obj) {
    if (obj == view) view = nullptr;
}

void BaseView::setViewCommon(const Options& options) {
    parent = options.parent;
    setImageSheet(options.sheetName);
    id = options.id;
    speed = options.speed;
    speedScale = options.speedScale;
    // A speed of 100 with a scale of 0.5 gives 50.
    finalSpeed = speed * speedScale;
}

void BaseView::applyViewData(const Options& options) {
    // Needs a view: callers apply the data only after one is set.
    for (const auto& [prop, value] : options.viewData.values) view->set(prop, value);
}

void BaseView::destroyDisplay() {
    if (!view) return;
    engine::DisplayObject* v = view;
    engine::Runtime::current().tweens().cancel(v);
    // Removing the display object deletes it, which removes any body riding on it.
    v->owner = nullptr;
    // Both links are cut before the removal, so from here on only the local v is used.
    view = nullptr;
    if (v->parent()) v->removeSelf();
}

// preDestroy still sees the display object; postDestroy finds view null.
void BaseView::destroy() {
    preDestroy();
    destroyDisplay();
    postDestroy();
}

}  // namespace game

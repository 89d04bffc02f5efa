/*
 * Fills in the fields that pooled objects share, resolves the game context they run in, and passes
 * a finished object to the handler its options supplied.
 */
#include "game/core/BasePoolObject.h"

#include <typeinfo>

#include "engine/DisplayObject.h"
#include "engine/Log.h"
#include "game/core/GameContext.h"
#include "game/core/Screen.h"
#include "game/core/ViewGroup.h"

namespace game {

void BasePoolObject::setCommon(const Options& options) {
    type = options.type;
    tag = options.tag;
    kind = objectKindOf(type);
    tagKind = objectTagOf(tag);
    isPause = options.isPause;
    hit = false;
    recycleHandler = options.onRecycle;
    // An explicit context wins. Otherwise the parent's pointer is copied here, once, so a context
    // set on the parent later does not reach this object.
    context_ = options.context ? options.context : options.parent ? options.parent->context_ : nullptr;
}

engine::Runtime& BasePoolObject::runtime() const { return context().runtime(); }

GameContext& BasePoolObject::context() const {
    if (!context_) noContext(readableName(typeid(*this)).c_str());
    return *context_;
}

void BasePoolObject::reset() {
    // Passing d->y back keeps the height; only x changes.
    if (engine::DisplayObject* d = displayObject()) d->setPosition(Screen::RIGHT + d->width(), d->y);
    hit = false;
}

void BasePoolObject::recycle() {
    if (!recycleHandler) {
        engine::Log::debug("BasePoolObject: no recycle handler for this object");
        return;
    }
    recycleHandler(RecycleEvent{this});
}

}  // namespace game

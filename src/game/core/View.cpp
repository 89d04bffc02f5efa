/*
 * Gives a view its display object, preferring sprite data, then a frame name, then an object
 * passed in, and lets onCreate supply or replace it.
 */
#include "game/core/View.h"

#include "engine/Runtime.h"
#include "game/core/ViewGroup.h"
#include "game/core/Display.h"
#include "game/core/Fatal.h"

namespace game {

void View::init(const Options& options) {
    setViewCommon(options);
    frameName = options.frameName;
    if (!options.sprite.empty()) {
        view = Display::newSprite(nullptr, 0, 0, imagePath, options.sprite, Props{});
    } else if (!frameName.empty()) {
        Props p;
        p.frameName = frameName;
        view = Display::newImage(nullptr, 0, 0, imagePath, p);
    } else if (options.view) {
        view = options.view;
    }
    onCreate(options);
    // Checked only after onCreate, since a subclass may make its view there. The view data is
    // applied last and so can override what onCreate set.
    if (!view) fatal("Object's view is not setup");
    applyViewData(options);
    view->owner = this;
}

}  // namespace game

/*
 * Picks a view's display object in a fixed order: animated sprite, then atlas frame, then an
 * object passed in.
 */
#include "game/comp/View.h"

#include "engine/Runtime.h"
#include "game/comp/ViewGroup.h"
#include "game/utils/Display.h"
#include "game/utils/Fatal.h"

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
    // onCreate is the last chance to supply a view. The view data comes after it and so overrides
    // what it set.
    if (!view) fatal("Object's view is not setup");
    applyViewData(options);
    view->owner = this;
}

}  // namespace game

/*
 * Builds a screen's stack of named layers as child views, in the order the options list them.
 */
#include "game/core/Layer.h"

namespace game {

void Layer::onCreate(const Options& options) {
    // The cast is unchecked: callers must pass this class's own Opts.
    const auto& o = static_cast<const Opts&>(options);
    name = o.name;
    zIndex = o.zIndex;
}

void Layers::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    int z = 0;
    for (const std::string& n : o.layers) {
        Layer::Opts lo;
        lo.parent = this;
        lo.name = n;
        // Depth follows list position from 1, so {"background", "content"} get 1 and 2. The
        // shortcut pointer of a name not listed stays null.
        lo.zIndex = ++z;
        Layer* l = add<Layer>(lo);
        list_.push_back(l);
        if (n == "background") background = l;
        else if (n == "effects") effects = l;
        else if (n == "content") content = l;
        else if (n == "overlay") overlay = l;
    }
}

// Searches in creation order, so with duplicate names the first layer is returned.
Layer* Layers::layer(const std::string& name) const {
    for (Layer* l : list_)
        if (l->name == name) return l;
    return nullptr;
}

}  // namespace game

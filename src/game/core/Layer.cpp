/*
 * Creates a screen's layers from a list of roles and lets callers find them by role pointer or by
 * name. Each layer takes its name and order from the options its container fills in.
 */
#include "game/core/Layer.h"

namespace game {

const char* Layer::nameOf(Role role) {
    switch (role) {
        case Role::Background:
            return "background";
        case Role::Effects:
            return "effects";
        case Role::Content:
            return "content";
        case Role::Overlay:
            return "overlay";
    }
    // Reached only for a value outside the enum, since each role returns above.
    return "";
}

void Layer::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    role = o.role;
    name = o.name.empty() ? nameOf(o.role) : o.name;
    zIndex = o.zIndex;
}

void Layers::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    int z = 0;
    for (Layer::Role role : o.layers) {
        Layer::Opts lo;
        lo.parent = this;
        lo.role = role;
        // Numbering starts at 1 and follows the list: Background then Content gives 1 and 2.
        lo.zIndex = ++z;
        Layer* l = add<Layer>(lo);
        list_.push_back(l);
        // If a role is listed twice, its pointer ends on the later layer, while a lookup by name
        // finds the earlier one.
        switch (role) {
            case Layer::Role::Background:
                background = l;
                break;
            case Layer::Role::Effects:
                effects = l;
                break;
            case Layer::Role::Content:
                content = l;
                break;
            case Layer::Role::Overlay:
                overlay = l;
                break;
        }
    }
}

Layer* Layers::layer(const std::string& name) const {
    for (Layer* l : list_)
        if (l->name == name) return l;
    return nullptr;
}

}  // namespace game

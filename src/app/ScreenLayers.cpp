/*
 * Flattens the display tree into two lists, texts and touch controls, and writes them as JSON. One
 * recursive walk carries the alpha and tint multiplied down from the root, so an entry holds what
 * its ancestors leave of it, not its own values alone. Text entries keep raw pointers into the
 * tree, so serialise or use them before the tree changes.
 */
#include "app/ScreenLayers.h"

#include <nlohmann/json.hpp>

#include "engine/Group.h"
#include "engine/Shapes.h"
#include "game/core/BaseView.h"

namespace app {

namespace {

// A button's caption sits in the group that takes the touch, or one below it.
constexpr int kControlDepth = 3;

// An object without a listener answers "", which the walk takes as no control. Its own name wins
// over the owning view's id; a listener with neither goes unlisted.
std::string controlId(const engine::DisplayObject& o) {
    if (!o.touchListener && !o.tapListener) return "";
    if (!o.name.empty()) return o.name;
    const auto* view = dynamic_cast<const game::BaseView*>(o.owner);
    return view ? view->id : "";
}

// Looks at the object itself, its parent and its grandparent; a listener higher up does not count.
bool nearControl(const engine::DisplayObject& o) {
    const engine::DisplayObject* p = &o;
    for (int i = 0; p && i < kControlDepth; ++i, p = p->parent())
        if (p->touchListener || p->tapListener) return true;
    return false;
}

void walk(engine::DisplayObject& o, float alpha, engine::Color tint, ScreenLayers& out) {
    if (!o.isVisible) return;
    alpha *= o.alpha;
    tint = engine::Color{tint.r * o.tint.r, tint.g * o.tint.g, tint.b * o.tint.b, tint.a * o.tint.a};
    std::string id = controlId(o);
    // A fully transparent object still counts as a control if it is hit-testable, since it can
    // take a touch unseen.
    if (!id.empty() && (alpha > 0.f || o.isHitTestable)) {
        engine::Bounds b = o.contentBounds();
        if (!b.empty) out.controls.push_back({id, (b.xMin + b.xMax) * 0.5f, (b.yMin + b.yMax) * 0.5f});
    }
    // A transparent group is still descended into, because such controls may lie below it.
    if (alpha <= 0.f && !o.isGroup()) return;
    if (auto* t = dynamic_cast<engine::Text*>(&o)) {
        engine::Bounds b = t->contentBounds();
        if (!t->text().empty() && !b.empty) {
            ScreenLayers::TextEntry e;
            e.text = t;
            e.x = b.xMin;
            e.y = b.yMin;
            e.w = b.xMax - b.xMin;
            e.h = b.yMax - b.yMin;
            e.size = t->style().size;
            // Object alphas and tint alphas multiply separately and meet here: an opaque fill at
            // alpha 0.5 in a group at 0.5 comes out at 0.25.
            e.color = engine::Color{t->fill.r * tint.r, t->fill.g * tint.g, t->fill.b * tint.b,
                                    t->fill.a * tint.a * alpha};
            e.control = nearControl(o);
            out.texts.push_back(e);
        }
    }
    if (!o.isGroup()) return;
    auto& g = static_cast<engine::Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) walk(*g.child(i), alpha, tint, out);
}

}  // namespace

ScreenLayers ScreenLayers::collect(engine::DisplayObject& root) {
    ScreenLayers out;
    walk(root, 1.f, engine::Color{}, out);
    return out;
}

std::string ScreenLayers::toJson(float scale, float offsetX, float offsetY) const {
    nlohmann::json j;
    j["mapping"] = {{"scale", scale}, {"offsetX", offsetX}, {"offsetY", offsetY}};
    j["texts"] = nlohmann::json::array();
    for (const TextEntry& e : texts)
        j["texts"].push_back({{"text", e.text->text()},
                              {"x", e.x},
                              {"y", e.y},
                              {"w", e.w},
                              {"h", e.h},
                              {"size", e.size},
                              {"color", {e.color.r, e.color.g, e.color.b, e.color.a}},
                              {"control", e.control}});
    j["controls"] = nlohmann::json::array();
    for (const ControlEntry& c : controls) j["controls"].push_back({{"id", c.id}, {"x", c.x}, {"y", c.y}});
    return j.dump(1);
}

}  // namespace app

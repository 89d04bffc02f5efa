/*
 * Flattens the display tree into three lists: screens, the texts drawn on them and the controls
 * that take touches. collect picks out the screens, judges whether each is modal, then has walk
 * descend through it, carrying down the alpha and tint of everything above. Texts refer to their
 * screen by index, so a screen's entry must be added before its tree is walked. topModal and
 * toJson then work from the finished lists.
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
// How deep in a screen its touch catcher may sit (an overlay's blocker is a child of its view,
// an alert's backdrop a child of its group).
constexpr int kCatcherDepth = 3;
// Content units a catcher may fall short of the area's edges by (rounding of its size).
constexpr float kCoverSlack = 0.5f;

// An object with no listener gives an empty id, which walk takes as "not a control"; so does one
// that has a listener but neither a name nor a view as its owner.
std::string controlId(const engine::DisplayObject& o) {
    if (!o.touchListener && !o.tapListener) return "";
    if (!o.name.empty()) return o.name;
    const auto* view = dynamic_cast<const game::BaseView*>(o.owner);
    return view ? view->id : "";
}

// Looks at the object itself, its parent and its grandparent, and no higher.
bool nearControl(const engine::DisplayObject& o) {
    const engine::DisplayObject* p = &o;
    for (int i = 0; p && i < kControlDepth; ++i, p = p->parent())
        if (p->touchListener || p->tapListener) return true;
    return false;
}

// Whether o, or something in it, takes every touch over the whole area.
bool catchesEveryTouch(const engine::DisplayObject& o, const engine::Bounds& area, int depth) {
    // A hidden object that is still hit-testable can catch touches, so its own box is judged; its
    // children are not, as the group test below needs it visible.
    if (!o.isVisible && !o.isHitTestable) return false;
    if (o.touchListener || o.tapListener) {
        engine::Bounds b = o.contentBounds();
        if (!b.empty && b.xMin <= area.xMin + kCoverSlack && b.yMin <= area.yMin + kCoverSlack &&
            b.xMax >= area.xMax - kCoverSlack && b.yMax >= area.yMax - kCoverSlack)
            return true;
    }
    // The depth counts down to 0, so a screen is searched itself and down to its
    // great-grandchildren.
    if (!o.isGroup() || !o.isVisible || depth == 0) return false;
    const auto& g = static_cast<const engine::Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i)
        if (catchesEveryTouch(*g.child(i), area, depth - 1)) return true;
    return false;
}

std::string screenName(const engine::DisplayObject& o) {
    if (!o.name.empty()) return o.name;
    const auto* view = dynamic_cast<const game::BaseView*>(o.owner);
    return view ? view->id : "";
}

// alpha and tint arrive as the product of all the ancestors' values; the object's own are
// multiplied in before use.
void walk(engine::DisplayObject& o, float alpha, engine::Color tint, ScreenLayers& out) {
    if (!o.isVisible) return;
    alpha *= o.alpha;
    tint = engine::Color{tint.r * o.tint.r, tint.g * o.tint.g, tint.b * o.tint.b, tint.a * o.tint.a};
    std::string id = controlId(o);
    // A fully transparent control still counts when it is hit-testable.
    if (!id.empty() && (alpha > 0.f || o.isHitTestable)) {
        engine::Bounds b = o.contentBounds();
        if (!b.empty) out.controls.push_back({id, (b.xMin + b.xMax) * 0.5f, (b.yMin + b.yMax) * 0.5f});
    }
    // A transparent group is still entered, since it may hold hit-testable controls; its texts
    // stop here, as their alpha is 0 too.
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
            // Group alpha goes into the colour's alpha only: a fill alpha of 1 under a group at
            // 0.5, with plain tints, gives 0.5.
            e.color = engine::Color{t->fill.r * tint.r, t->fill.g * tint.g, t->fill.b * tint.b,
                                    t->fill.a * tint.a * alpha};
            e.control = nearControl(o);
            // The screen being walked is the last one added.
            e.screen = static_cast<int>(out.screens.size()) - 1;
            out.texts.push_back(e);
        }
    }
    if (!o.isGroup()) return;
    auto& g = static_cast<engine::Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) walk(*g.child(i), alpha, tint, out);
}

}  // namespace

// The result holds bare pointers to the stage's texts, so use it before the tree changes.
ScreenLayers ScreenLayers::collect(engine::DisplayObject& stage, const engine::Bounds& area) {
    ScreenLayers out;
    if (!stage.isVisible || !stage.isGroup()) return out;
    auto& root = static_cast<engine::Group&>(stage);
    const float alpha = stage.alpha;
    const engine::Color tint = stage.tint;
    auto screen = [&](engine::DisplayObject& o, float a, engine::Color t) {
        // A hidden screen still gets an entry, though walk then adds nothing for it.
        out.screens.push_back({screenName(o), catchesEveryTouch(o, area, kCatcherDepth)});
        walk(o, a, t, out);
    };
    for (int i = 0; i < root.numChildren(); ++i) {
        engine::DisplayObject& top = *root.child(i);
        // These two layers are not screens themselves; their children are.
        const bool layer = top.isGroup() && (top.name == "scenes" || top.name == "overlays");
        if (!layer) {
            screen(top, alpha, tint);
            continue;
        }
        // A layer's own alpha and tint reach every screen in it.
        if (!top.isVisible) continue;
        const engine::Color t{tint.r * top.tint.r, tint.g * top.tint.g, tint.b * top.tint.b, tint.a * top.tint.a};
        auto& g = static_cast<engine::Group&>(top);
        for (int j = 0; j < g.numChildren(); ++j) screen(*g.child(j), alpha * top.alpha, t);
    }
    return out;
}

// Later screens are drawn over earlier ones, so the search runs from the end: flags false, true,
// false give 1.
int ScreenLayers::topModal() const {
    for (int i = static_cast<int>(screens.size()) - 1; i >= 0; --i)
        if (screens[i].modal) return i;
    return -1;
}

// Reads each text's string through its pointer, so the texts must still exist. Positions stay in
// content units: with scale 2 and offset 10, an x of 5 is pixel 20.
std::string ScreenLayers::toJson(float scale, float offsetX, float offsetY) const {
    nlohmann::json j;
    j["mapping"] = {{"scale", scale}, {"offsetX", offsetX}, {"offsetY", offsetY}};
    // Set first so that an empty list is written as [] and the key is still there.
    j["texts"] = nlohmann::json::array();
    for (const TextEntry& e : texts)
        j["texts"].push_back({{"text", e.text->text()},
                              {"x", e.x},
                              {"y", e.y},
                              {"w", e.w},
                              {"h", e.h},
                              {"size", e.size},
                              {"color", {e.color.r, e.color.g, e.color.b, e.color.a}},
                              {"control", e.control},
                              {"screen", e.screen}});
    j["screens"] = nlohmann::json::array();
    for (const ScreenEntry& sc : screens) j["screens"].push_back({{"name", sc.name}, {"modal", sc.modal}});
    j["topModal"] = topModal();
    j["controls"] = nlohmann::json::array();
    for (const ControlEntry& c : controls) j["controls"].push_back({{"id", c.id}, {"x", c.x}, {"y", c.y}});
    return j.dump(1);
}

}  // namespace app

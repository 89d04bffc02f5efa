/*
 * Walks the display tree from a root, keeps the last shown, listening object that matches the id,
 * and turns its bounds into one point to tap.
 */
#include "autoplay/ControlFinder.h"

#include "engine/Group.h"
#include "game/core/BaseView.h"

namespace autoplay {
namespace ControlFinder {

namespace {
bool named(const engine::DisplayObject& o, const std::string& id) {
    if (o.name == id) return true;
    // The cast gives null for a missing owner or one of another type, so such objects match by
    // name alone.
    const auto* view = dynamic_cast<const game::BaseView*>(o.owner);
    return view && view->id == id;
}

// Depth first, top-most last: the control drawn on top wins, as a finger's touch would.
void search(const engine::DisplayObject& o, const std::string& id, const engine::DisplayObject*& found) {
    // Returning here skips the children too: a control inside a hidden group is not found.
    if (!o.isVisible || (o.alpha <= 0.f && !o.isHitTestable)) return;
    // No return on a match, so a matching descendant or later sibling replaces it.
    if (named(o, id) && (o.touchListener || o.tapListener)) found = &o;
    if (!o.isGroup()) return;
    const auto& g = static_cast<const engine::Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) search(*g.child(i), id, found);
}
}  // namespace

std::optional<engine::Point> find(const engine::DisplayObject& root, const std::string& id) {
    const engine::DisplayObject* found = nullptr;
    search(root, id, found);
    if (!found) return std::nullopt;
    const engine::Bounds b = found->contentBounds();
    // Empty bounds have no centre to tap, so they count as not found.
    if (b.empty) return std::nullopt;
    return engine::Point{(b.xMin + b.xMax) * 0.5f, (b.yMin + b.yMax) * 0.5f};
}

}  // namespace ControlFinder
}  // namespace autoplay

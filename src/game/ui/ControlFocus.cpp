/*
 * Key events come in through onKey and leave either as touches posted to the runtime or as changes
 * to the ring. The finger keys are settled first; arrows and enter then work on the control in
 * focused_. A frame listener keeps measuring that control, so the ring follows it or hides.
 * Searches walk the stage tree afresh each time instead of keeping a list. The stage owns the ring
 * and the screens' objects, so this class holds both only through weak references.
 */
#include "game/ui/ControlFocus.h"

#include <cmath>
#include <limits>

#include "engine/Group.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Shapes.h"
#include "engine/Touch.h"
#include "game/ui/ColorUtils.h"

namespace game {

namespace {
// Room between a control and its ring, in content units.
constexpr float kRingMargin = 5.f;

// The middle of the bounds, not the object's own position, which depends on its anchor.
engine::Point centreOf(const engine::DisplayObject* o) {
    engine::Bounds b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2.f, (b.yMin + b.yMax) / 2.f};
}

bool inside(const engine::DisplayObject* o, const engine::DisplayObject* ancestor) {
    // The walk starts at the object itself, so a control counts as inside itself.
    for (const engine::DisplayObject* p = o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}
}  // namespace

ControlFocus::ControlFocus(engine::Runtime& rt, engine::SceneManager& scenes, std::string playScene)
    : rt_(rt), scenes_(scenes), playScene_(std::move(playScene)) {
    // Both listeners capture this, so the destructor has to remove them by the ids kept here.
    keyListener_ = rt_.addKeyListener([this](const engine::KeyEvent& e) { return onKey(e); });
    frameListener_ = rt_.addFrameListener([this](const engine::FrameEvent&) { onFrame(); });
}

ControlFocus::~ControlFocus() {
    // The runtime may already be gone or replaced by another one, where these listener ids would
    // mean nothing.
    if (!engine::Runtime::exists() || &engine::Runtime::current() != &rt_) return;
    rt_.removeKeyListener(keyListener_);
    rt_.removeFrameListener(frameListener_);
    if (engine::DisplayObject* ring = ring_.get()) ring->removeSelf();
}

engine::DisplayObject* ControlFocus::focused() const {
    engine::DisplayObject* ring = ring_.get();
    // The ring is hidden rather than deleted, so its visibility and not its existence tells
    // whether there is a focus.
    return ring && ring->isVisible ? focused_.get() : nullptr;
}

bool ControlFocus::inPlay() const { return scenes_.currentSceneName() == playScene_ && !scenes_.overlay(); }

bool ControlFocus::onKey(const engine::KeyEvent& e) {
    const std::string& k = e.keyName;
    const bool down = e.phase == engine::KeyPhase::Down;
    // The gamepad button counts as the finger if play is on when it goes down, or if it already
    // went down as one. Without padFinger_, a release after an overlay opened would be taken for
    // enter and the posted touch would never end.
    if (k == "space" || (k == "gamepad a" && (padFinger_ || (down && inPlay())))) {
        if (k == "gamepad a") padFinger_ = down;
        // Key repeats post nothing. Space and the gamepad button share this one finger: with both
        // held, the first release lifts it and the second finds it already up.
        if (down == fingerHeld_) return true;
        fingerHeld_ = down;
        rt_.postTouch(down ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                      rt_.display.contentWidth / 2.f, rt_.display.contentHeight / 2.f, kFingerTouchId);
        return true;
    }
    const bool arrow = k == "up" || k == "down" || k == "left" || k == "right";
    const bool enter = k == "return" || k == "keypad enter" || k == "gamepad a";
    if (!arrow && !enter) return false;
    // A press is one step however long the key is held.
    if (!down) return true;
    // With no usable focus the key only places the ring, even if it was enter, so the first press
    // never sets off a control that was not yet marked.
    if (!focused() || !reachable(focused())) {
        if (engine::DisplayObject* first = nearestToCentre()) show(first);
        return true;
    }
    if (enter) {
        press();
        return true;
    }
    // One axis is always zero: left gives (-1, 0) and up gives (0, -1), as y grows downwards.
    move(k == "left" ? -1.f : k == "right" ? 1.f : 0.f, k == "up" ? -1.f : k == "down" ? 1.f : 0.f);
    return true;
}

void ControlFocus::onFrame() {
    engine::DisplayObject* ring = ring_.get();
    if (!ring || !ring->isVisible) return;
    engine::DisplayObject* control = focused_.get();
    if (!control || !reachable(control)) {
        hide();
        return;
    }
    // Over everything, even what was put on the stage after it.
    engine::Stage& stage = rt_.stage();
    if (stage.indexOf(ring) != stage.numChildren() - 1) stage.insert(ring);
    engine::Bounds b = control->contentBounds();
    // The cast holds because show is the only place that fills ring_, and it makes a Rect.
    auto* rect = static_cast<engine::Rect*>(ring);
    // A control from x = 100 to 180 gets a ring 90 wide centred on 140.
    rect->setWidth(b.xMax - b.xMin + 2 * kRingMargin);
    rect->setHeight(b.yMax - b.yMin + 2 * kRingMargin);
    rect->setPosition((b.xMin + b.xMax) / 2.f, (b.yMin + b.yMax) / 2.f);
}

void ControlFocus::show(engine::DisplayObject* control) {
    focused_ = engine::weak(control);
    engine::DisplayObject* ring = ring_.get();
    if (!ring) {
        auto rect = std::make_unique<engine::Rect>(10.f, 10.f);
        // Zero alpha keeps the control visible through the ring.
        rect->fill = engine::Paint::solid(engine::Color{1, 1, 1, 0});
        rect->stroke = ColorUtils::white(0.95f);
        rect->strokeWidth = 2.5f;
        rect->cornerRadius = 9.f;
        rect->name = "controlFocus";
        ring = rt_.stage().insert(std::move(rect));
        ring_ = engine::weak(ring);
    }
    ring->isVisible = true;
    // Sizes and places the ring in the same call, so the 10 by 10 it was made with is not what
    // gets drawn. focused_ must be set before this, since onFrame reads it.
    onFrame();
}

void ControlFocus::hide() {
    if (engine::DisplayObject* ring = ring_.get()) ring->isVisible = false;
    focused_ = {};
}

void ControlFocus::press() {
    // Needs a live focus, which onKey has checked. Both touches use this one point, under an id
    // different from the held finger's, so the two cannot be mixed up.
    engine::Point c = centreOf(focused_.get());
    rt_.postTouch(engine::TouchPhase::Began, c.x, c.y, kPressTouchId);
    rt_.postTouch(engine::TouchPhase::Ended, c.x, c.y, kPressTouchId);
}

void ControlFocus::move(float dx, float dy) {
    engine::DisplayObject* from = focused_.get();
    const engine::Point a = centreOf(from);
    engine::DisplayObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::DisplayObject* c : controls()) {
        if (c == from) continue;
        engine::Point b = centreOf(c);
        // The distance in the pressed direction, and below it the distance sideways. Going right
        // from (100, 100), a control at (200, 100) scores 100, while one at (160, 140) scores 60 +
        // 2 * 40 = 140 and loses although it is closer.
        const float along = (b.x - a.x) * dx + (b.y - a.y) * dy;
        const float across = std::fabs((b.x - a.x) * dy - (b.y - a.y) * dx);
        // Only what lies that way; straight ahead beats the same distance off to the side.
        if (along <= 1.f) continue;
        const float score = along + 2.f * across;
        // On equal scores the control drawn first stays.
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // With nothing that way the ring stays where it is.
    if (best) show(best);
}

bool ControlFocus::reachable(engine::DisplayObject* control) const {
    if (!control || !control->isShown()) return false;
    const engine::Point c = centreOf(control);
    const engine::Display& d = rt_.display;
    if (c.x < d.screenOriginX || c.x > d.screenOriginX + d.actualContentWidth || c.y < d.screenOriginY ||
        c.y > d.screenOriginY + d.actualContentHeight)
        return false;
    // The topmost listener may be a child of the control, such as its image. If it belongs to
    // something lying over the control, the control is out of reach.
    engine::DisplayObject* top = rt_.touch().topListenerAt(c.x, c.y);
    return top && inside(top, control);
}

void ControlFocus::collect(engine::DisplayObject* obj, std::vector<engine::DisplayObject*>& out) const {
    if (!obj->isVisible) return;
    if (obj->focusable) {
        if (reachable(obj)) out.push_back(obj);
        // The search ends at a focusable object even when it is out of reach, so focusable objects
        // nested in it are never offered.
        return;
    }
    if (obj->isGroup()) {
        auto* g = static_cast<engine::Group*>(obj);
        for (int i = 0; i < g->numChildren(); ++i) collect(g->child(i), out);
    }
}

std::vector<engine::DisplayObject*> ControlFocus::controls() const {
    std::vector<engine::DisplayObject*> out;
    collect(&rt_.stage(), out);
    return out;
}

engine::DisplayObject* ControlFocus::nearestToCentre() const {
    const engine::Display& d = rt_.display;
    const float cx = d.contentWidth / 2.f, cy = d.contentHeight / 2.f;
    engine::DisplayObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::DisplayObject* c : controls()) {
        engine::Point p = centreOf(c);
        const float distance = std::hypot(p.x - cx, p.y - cy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

}  // namespace game

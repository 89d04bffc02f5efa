/*
 * Routes each touch through one dispatch: a Began opens a record in held_, the hit test gathers
 * the listening objects under the finger, and they are offered the event front to back until one
 * answers true. The object that takes a Began becomes the record's focus and gets the later events
 * without a hit test. Ended and Cancelled close the record, and an Ended near its start runs a
 * second pass for taps. Listeners may remove objects or block the dispatcher while they run, so
 * objects are kept as Weak handles and records are looked up again after calls.
 */
#include "engine/Touch.h"

#include <algorithm>

#include <cmath>

#include "engine/Group.h"

namespace engine {

int TouchDispatcher::addGlobalListener(std::function<bool(TouchEvent&)> fn) {
    global_.emplace_back(nextHandle_, std::move(fn));
    return nextHandle_++;
}

void TouchDispatcher::setBlocked(bool b) {
    if (b && !blocked_) {
        // Whatever was being held is lost to the transition, as if the finger slipped off.
        for (auto& [id, held] : held_) {
            if (DisplayObject* f = held.focus.get()) {
                // Position and time are not filled in here; the listener gets only the phase, id,
                // start point and target.
                TouchEvent ev;
                ev.phase = TouchPhase::Cancelled;
                ev.id = id;
                ev.xStart = held.xStart;
                ev.yStart = held.yStart;
                ev.target = f;
                if (f->touchListener) {
                    auto fn = f->touchListener;
                    fn(ev);
                }
            }
        }
        held_.clear();
    }
    blocked_ = b;
}

// Top-most first: a group's children (last drawn first) come before the group itself.
void TouchDispatcher::collectHits(DisplayObject* obj, float x, float y, bool tap,
                                  std::vector<Weak<DisplayObject>>& out) {
    // An unreachable object hides its whole subtree, while isHitTestable keeps an invisible one in
    // play.
    bool reachable = (obj->isVisible && obj->alpha > 0.f) || obj->isHitTestable;
    if (!reachable) return;
    if (obj->isGroup()) {
        auto* g = static_cast<Group*>(obj);
        if (g->reachesChildrenAt({x, y}))
            for (int i = g->numChildren() - 1; i >= 0; --i) collectHits(g->child(i), x, y, tap, out);
    }
    const auto& listener = tap ? obj->tapListener : obj->touchListener;
    if (listener && obj->hits({x, y})) out.push_back(weak(obj));
}

// Walks in the same order as collectHits, so both must change together; it stops at the first
// object with either kind of listener.
DisplayObject* TouchDispatcher::topListenerIn(DisplayObject* obj, float x, float y) {
    bool reachable = (obj->isVisible && obj->alpha > 0.f) || obj->isHitTestable;
    if (!reachable) return nullptr;
    if (obj->isGroup()) {
        auto* g = static_cast<Group*>(obj);
        if (g->reachesChildrenAt({x, y}))
            for (int i = g->numChildren() - 1; i >= 0; --i)
                if (DisplayObject* found = topListenerIn(g->child(i), x, y)) return found;
    }
    if ((obj->touchListener || obj->tapListener) && obj->hits({x, y})) return obj;
    return nullptr;
}

DisplayObject* TouchDispatcher::topListenerAt(float x, float y) const { return topListenerIn(&root_, x, y); }

bool TouchDispatcher::deliverTo(std::vector<Weak<DisplayObject>>& hits, TouchEvent& ev, bool tap,
                                DisplayObject** taker) {
    for (auto& w : hits) {
        DisplayObject* o = w.get();
        if (!o) continue;  // removed by an earlier listener
        // Called through a copy, since the listener may replace itself or destroy its object while
        // running.
        auto fn = tap ? o->tapListener : o->touchListener;
        if (!fn) continue;
        ev.target = o;
        if (fn(ev)) {
            // Read again after the call: null if the listener removed its own object.
            if (taker) *taker = w.get();
            return true;
        }
    }
    return false;
}

bool TouchDispatcher::deliverGlobal(TouchEvent& ev) {
    // Clears the target left by objects that refused the event.
    ev.target = nullptr;
    for (size_t i = 0; i < global_.size(); ++i) {
        auto fn = global_[i].second;
        if (fn && fn(ev)) return true;
    }
    return false;
}

TouchDispatcher::HeldList::iterator TouchDispatcher::findHeld(int id) {
    // With ids 1 and 3 held, a search for 2 lands on 3, which differs, so the answer is end().
    auto it = std::lower_bound(held_.begin(), held_.end(), id,
                               [](const std::pair<int, Held>& e, int i) { return e.first < i; });
    return it != held_.end() && it->first == id ? it : held_.end();
}

bool TouchDispatcher::dispatch(TouchPhase phase, float x, float y, int id, double timeMs) {
    if (blocked_) return false;
    TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.id = id;
    ev.time = timeMs;
    if (phase == TouchPhase::Began) {
        Held h;
        h.xStart = x;
        h.yStart = y;
        // A second Began with a held id overwrites the record, focus included.
        auto at = std::lower_bound(held_.begin(), held_.end(), id,
                                   [](const std::pair<int, Held>& e, int i) { return e.first < i; });
        if (at != held_.end() && at->first == id)
            at->second = h;
        else
            held_.insert(at, {id, h});
    }
    auto it = findHeld(id);
    if (it == held_.end()) return false;  // moves and releases of a touch we never saw begin
    ev.xStart = it->second.xStart;
    ev.yStart = it->second.yStart;

    bool handled = false;
    // hadFocus outlives the object: once the focus is gone, the rest of the touch reaches nobody,
    // global listeners included.
    if (phase != TouchPhase::Began && it->second.hadFocus) {
        // A touch that began on an object keeps going to it, wherever the finger is now.
        if (DisplayObject* f = it->second.focus.get()) {
            ev.target = f;
            auto fn = f->touchListener;
            handled = fn ? fn(ev) : false;
        }
    } else {
        // A touch nobody took at Began is hit tested afresh on every event, and taking a later one
        // gives no focus.
        scratch_.clear();
        collectHits(&root_, x, y, false, scratch_);
        DisplayObject* taker = nullptr;
        handled = deliverTo(scratch_, ev, false, &taker);
        if (handled && phase == TouchPhase::Began) {
            // A listener that called setBlocked(true) has emptied held_, so the old iterator
            // cannot be used.
            it = findHeld(id);
            if (it != held_.end()) {
                it->second.focus = weak(taker);
                it->second.hadFocus = true;
            }
        }
        if (!handled) handled = deliverGlobal(ev);
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        it = findHeld(id);
        float sx = it != held_.end() ? it->second.xStart : x, sy = it != held_.end() ? it->second.yStart : y;
        if (it != held_.end()) held_.erase(it);
        // The limit is inclusive: from (100, 100) to (112, 116) is 20 and still a tap.
        if (phase == TouchPhase::Ended && std::hypot(x - sx, y - sy) <= kTapSlop) {
            TouchEvent tap = ev;
            tap.numTaps = 1;
            scratch_.clear();
            collectHits(&root_, x, y, true, scratch_);
            // Taps go out even when a touch listener consumed the release, and their answer does
            // not change what dispatch returns.
            deliverTo(scratch_, tap, true, nullptr);
        }
    }
    return handled;
}

}  // namespace engine

#pragma once

#include <functional>
#include <vector>

#include "engine/Events.h"
#include "engine/Tracked.h"

namespace engine {

class Group;

// Delivers touches to display objects: hit test from the top-most object down, a listener
// answering true consumes the event, and a touch that began on an object keeps going to it.
// Taps (a touch that ends near where it began) go to tap listeners the same way. A touch no
// object takes reaches the global listeners.
class TouchDispatcher {
public:
    explicit TouchDispatcher(Group& root) : root_(root) { held_.reserve(kFingers); }

    // Answers whether an object or a global listener consumed the event.
    bool dispatch(TouchPhase phase, float x, float y, int id, double timeMs);

    int addGlobalListener(std::function<bool(TouchEvent&)> fn);

    // The top-most object at a content point that listens for touches or taps: the one a
    // finger pressed there would reach first. Null when none does.
    DisplayObject* topListenerAt(float x, float y) const;

    // While blocked (a scene transition), touches are dropped and held touches cancelled.
    void setBlocked(bool b);
    bool blocked() const { return blocked_; }

    // Farthest a finger may travel between press and release for the touch to count as a tap.
    static constexpr float kTapSlop = 20.f;
    // Fingers held at once that take no allocation to track (more still work).
    static constexpr size_t kFingers = 10;

private:
    struct Held {
        Weak<DisplayObject> focus;
        bool hadFocus = false;
        float xStart = 0.f, yStart = 0.f;
    };
    void collectHits(DisplayObject* obj, float x, float y, bool tap, std::vector<Weak<DisplayObject>>& out);
    bool deliverTo(std::vector<Weak<DisplayObject>>& hits, TouchEvent& ev, bool tap, DisplayObject** taker);
    bool deliverGlobal(TouchEvent& ev);
    static DisplayObject* topListenerIn(DisplayObject* obj, float x, float y);

    Group& root_;
    using HeldList = std::vector<std::pair<int, Held>>;  // by ascending touch id
    HeldList::iterator findHeld(int id);
    HeldList held_;
    std::vector<std::pair<int, std::function<bool(TouchEvent&)>>> global_;
    int nextHandle_ = 1;
    bool blocked_ = false;
    std::vector<Weak<DisplayObject>> scratch_;
};

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Easing.h"

namespace engine {

using TweenId = uint64_t;

// The properties a tween animates, at most one value for each (set again, the later wins);
// held inline, so making a tween allocates nothing.
class TweenValues {
public:
    using Item = std::pair<Prop, float>;
    void set(Prop p, float v) {
        for (int i = 0; i < count_; ++i)
            if (items_[i].first == p) {
                items_[i].second = v;
                return;
            }
        items_[count_++] = Item{p, v};
    }
    const Item* begin() const { return items_.data(); }
    const Item* end() const { return items_.data() + count_; }
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    std::array<Item, static_cast<size_t>(Prop::Count)> items_{};
    int count_ = 0;
};

// What a tween animates and how. Defaults: 500 ms, linear.
struct TweenParams {
    double time = 500.0;
    double delay = 0.0;
    EasingFn easing = nullptr;  // null: linear
    TweenValues values;
    // Values are amounts added to the present ones rather than targets.
    bool delta = false;
    std::function<void()> onStart;     // when the delay is over
    std::function<void()> onComplete;  // after the last step, not when cancelled

    TweenParams& set(Prop p, float v) {
        values.set(p, v);
        return *this;
    }
};

// Tweens of display object properties on the runtime's clock. A tween whose object is deleted
// simply ends without completion.
class Tweens {
public:
    // Room made up front for this many running tweens (each of the play screen's 300 glows
    // may run one) and for those started during an advance, so play does not grow the lists.
    static constexpr size_t kRoom = 512, kIncomingRoom = 128;
    Tweens() {
        tweens_.reserve(kRoom);
        incoming_.reserve(kIncomingRoom);
    }
    // Animates from the present values to the given ones.
    TweenId to(double nowMs, DisplayObject* obj, TweenParams params);
    // Sets the given values at once and animates back to the values the object had.
    TweenId from(double nowMs, DisplayObject* obj, TweenParams params);
    void cancel(TweenId id);
    // Cancels every tween of the object (not of its children).
    void cancel(const DisplayObject* obj);
    int countFor(const DisplayObject* obj) const;
    size_t size() const;
    void advance(double nowMs);

private:
    struct Channel {
        Prop prop;
        float start, end;
        bool resolved;  // start known (to tweens read it when their delay ends)
    };
    struct Tween {
        TweenId id;
        Weak<DisplayObject> target;
        const DisplayObject* raw;
        double begin, time;
        EasingFn easing;
        std::array<Channel, static_cast<size_t>(Prop::Count)> channels;
        int channelCount;
        bool delta;
        bool started;
        std::function<void()> onStart, onComplete;
        bool dead;
    };
    TweenId add(double nowMs, DisplayObject* obj, TweenParams&& params, bool from);
    // Takes the ended tweens out of the list, keeping the order of the others.
    void sweep();
    std::vector<Tween> tweens_;
    std::vector<Tween> incoming_;
    TweenId next_ = 1;
    bool advancing_ = false;
};

}  // namespace engine

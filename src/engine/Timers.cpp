#include "engine/Timers.h"

#include <algorithm>

namespace engine {

TimerId Timers::after(double nowMs, double delayMs, std::function<void(int)> fn, int iterations) {
    TimerId id = next_++;
    timers_.push_back(Timer{id, nowMs + delayMs, delayMs, iterations > 0 ? iterations : 0, 0, std::move(fn), {}, false});
    return id;
}

TimerId Timers::once(double nowMs, double delayMs, std::function<void()> fn) {
    TimerId id = next_++;
    timers_.push_back(Timer{id, nowMs + delayMs, delayMs, 1, 0, {}, std::move(fn), false});
    return id;
}

void Timers::cancel(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) t.dead = true;
}

size_t Timers::size() const {
    size_t n = 0;
    for (const auto& t : timers_)
        if (!t.dead) ++n;
    return n;
}

void Timers::advance(double nowMs) {
    // Timers started by callbacks wait for the next frame: only those present now may fire.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].dead || timers_[i].due > nowMs) continue;
        Timer& t = timers_[i];
        int n = ++t.count;
        bool last = t.remaining > 0 && n >= t.remaining;
        if (last) t.dead = true;
        else t.due += std::max(t.delay, 1e-6);
        // The callback may push new timers and reallocate: call a copy (a move, when it was the last call).
        if (t.plain) {
            std::function<void()> once = std::move(t.plain);
            once();
            continue;
        }
        std::function<void(int)> fn = last ? std::move(t.fn) : t.fn;
        if (fn) fn(n);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
}

}  // namespace engine

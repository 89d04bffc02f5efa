#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using TimerId = uint64_t;

// Delayed calls on the runtime's clock. A timer fires at most once per frame, on the first
// frame whose time has reached its due time; a repeating timer is then due again one delay
// later. Callbacks may start and cancel timers.
class Timers {
public:
    // Room for this many pending calls is made up front, so play does not grow the list.
    static constexpr size_t kRoom = 256;
    Timers() { timers_.reserve(kRoom); }
    // Calls fn after delayMs; iterations 1 = once, n = n times, 0 or negative = forever.
    // fn receives the 1-based count of the call.
    TimerId after(double nowMs, double delayMs, std::function<void(int)> fn, int iterations = 1);
    // Calls fn once after delayMs. A small callback (a pointer or two) is kept without
    // allocating, so steady play can start delayed calls freely.
    TimerId once(double nowMs, double delayMs, std::function<void()> fn);
    void cancel(TimerId id);
    // Fires every timer due at nowMs.
    void advance(double nowMs);
    size_t size() const;

private:
    struct Timer {
        TimerId id;
        double due;
        double delay;
        int remaining;  // <= 0: forever
        int count;
        std::function<void(int)> fn;
        std::function<void()> plain;  // a once() timer's callback
        bool dead;
    };
    std::vector<Timer> timers_;
    TimerId next_ = 1;
    bool firing_ = false;
};

}  // namespace engine

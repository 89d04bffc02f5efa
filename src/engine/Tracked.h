#pragma once

#include <cstdint>

namespace engine {

// Base for objects that late callbacks (delayed calls, tween completions) may outlive.
// A Weak<T> taken from a tracked object answers nullptr once the object is gone, so a callback
// checks its handle instead of trusting a raw pointer.
//
// Each tracked object holds a slot in one table of live objects; a handle is the slot and the
// slot's generation, which the object's end bumps. A handle is two integers and copies as such,
// so a callback that holds one (and a pointer or so more) fits in std::function's own room and
// starting a delayed call or a tween allocates nothing. One thread: the game's.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    uint32_t trackedSlot() const { return slot_; }

    // The live object in slot with that generation, else null.
    static Tracked* find(uint32_t slot, uint32_t generation);
    static uint32_t generationOf(uint32_t slot);

private:
    uint32_t slot_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    explicit Weak(T* p) {
        if (!p) return;
        slot_ = static_cast<const Tracked*>(p)->trackedSlot();
        generation_ = Tracked::generationOf(slot_);
    }

    T* get() const {
        Tracked* t = Tracked::find(slot_, generation_);
        return t ? static_cast<T*>(t) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    uint32_t slot_ = 0;  // slot 0 is never an object's: an empty handle
    uint32_t generation_ = 0;
};

template <class T>
Weak<T> weak(T* p) {
    return Weak<T>(p);
}

}  // namespace engine

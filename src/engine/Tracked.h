#pragma once

#include <memory>

namespace engine {

// Base for objects that late callbacks (delayed calls, tween completions) may outlive.
// A Weak<T> taken from a tracked object answers nullptr once the object is gone, so a callback
// checks its handle instead of trusting a raw pointer.
class Tracked {
public:
    // The flag is made with the object, so taking a handle later (a pooled object's first tween
    // or recycle, mid-play) allocates nothing.
    Tracked() : alive_(std::make_shared<bool>(true)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() {
        if (alive_) *alive_ = false;
    }

    // The liveness flag shared with every handle.
    const std::shared_ptr<bool>& aliveFlag() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    explicit Weak(T* p) : ptr_(p), alive_(p ? p->aliveFlag() : nullptr) {}

    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

template <class T>
Weak<T> weak(T* p) {
    return Weak<T>(p);
}

}  // namespace engine

#pragma once

#include <memory>

namespace engine {

// Base for objects that late callbacks (delayed calls, tween completions) may outlive.
// A Weak<T> taken from a tracked object answers nullptr once the object is gone, so a callback
// checks its handle instead of trusting a raw pointer.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() {
        if (alive_) *alive_ = false;
    }

    // The liveness flag shared with every handle; made on first request.
    const std::shared_ptr<bool>& aliveFlag() const {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

private:
    mutable std::shared_ptr<bool> alive_;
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

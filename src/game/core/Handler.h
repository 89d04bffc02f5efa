#pragma once

#include <functional>
#include <utility>

namespace game {

// A receiver of reports: a plain function, or an object's operation bound to it. Empty means
// "nobody is listening", which callers log instead of calling.
template <class Event>
class Handler {
public:
    Handler() = default;
    Handler(std::function<void(const Event&)> fn) : fn_(std::move(fn)) {}  // NOLINT: a function is a handler
    template <class Obj>
    static Handler of(Obj* obj, void (Obj::*op)(const Event&)) {
        return Handler([obj, op](const Event& e) { (obj->*op)(e); });
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const Event& e) const {
        if (fn_) fn_(e);
    }

private:
    std::function<void(const Event&)> fn_;
};

}  // namespace game

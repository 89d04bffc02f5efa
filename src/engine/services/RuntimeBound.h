#pragma once

#include "engine/Runtime.h"
#include "engine/Tracked.h"

namespace engine::services {

// Remembers the runtime that was current when bound, by a handle on its stage, so an object
// that registered listeners there can tell whether that runtime is still the one running (a
// test makes a new runtime for each case; the running game has one).
class RuntimeBound {
public:
    void bind() { stage_ = Runtime::exists() ? weak(&Runtime::current().stage()) : Weak<Stage>(); }
    void clear() { stage_ = Weak<Stage>(); }
    // True while the bound runtime is alive and current.
    bool isCurrent() const {
        Stage* s = stage_.get();
        return s && Runtime::exists() && s == &Runtime::current().stage();
    }

private:
    Weak<Stage> stage_;
};

}  // namespace engine::services

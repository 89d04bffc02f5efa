#include "game/core/FPSManager.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace game {

FPSManager::~FPSManager() { stop(); }

FPSManager& FPSManager::init() {
    if (!running_) {
        running_ = true;
        reset();
        subscription_ = rt_.addFrameListener([this](const engine::FrameEvent& e) { onFrame(e); });
    }
    return *this;
}

void FPSManager::stop() {
    if (!running_) return;
    rt_.removeFrameListener(subscription_);
    running_ = false;
}

void FPSManager::reset() {
    frameCount_ = 0;
    referenceTime_ = rt_.now();
}

// Room for every listener a run has at once (objects join as they start ticking), so that
// joining during play does not allocate.
FPSManager::FPSManager(engine::Runtime& rt) : rt_(rt) { listeners_.reserve(256); }

void FPSManager::registerListener(FrameListener* l) {
    if (l && !isRegistered(l)) listeners_.push_back(l);
}

void FPSManager::unregisterListener(FrameListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    // Erasing mid-dispatch would shift later entries down and make the loop skip one, so the slot
    // is only emptied.
    if (dispatching_) {
        // Not called again in this frame; the slot is swept after the dispatch.
        *it = nullptr;
        removedDuringDispatch_ = true;
    } else {
        listeners_.erase(it);
    }
}

bool FPSManager::isRegistered(const FrameListener* l) const {
    return l && std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

void FPSManager::onFrame(const engine::FrameEvent& event) {
    ++frameCount_;
    // Event times are in milliseconds: 60 frames over 1000 ms give 1000 / 60 / 1000, about 0.0167
    // s. The count is already at least 1 here.
    dt_ = static_cast<float>((event.time - referenceTime_) / frameCount_ / 1000.0);
    if (frameCount_ >= kWindow) {
        frameCount_ = 0;
        referenceTime_ = event.time;
    }
    // Listeners registered during the dispatch wait for the next frame.
    dispatching_ = true;
    // Access by index against a fixed count survives a reallocation when a listener registers
    // another one.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
        if (FrameListener* l = listeners_[i]) l->onEnterFrame(event, dt_);
    dispatching_ = false;
    if (removedDuringDispatch_) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
        removedDuringDispatch_ = false;
    }
}

}  // namespace game

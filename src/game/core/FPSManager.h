#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Events.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace game {

// Receives the frame ticker's call every frame.
class FrameListener {
public:
    virtual ~FrameListener() = default;
    virtual void onEnterFrame(const engine::FrameEvent& event, float dt) = 0;
};

// A plain function as a frame listener; its identity is this object.
class FunctionFrameListener : public FrameListener {
public:
    explicit FunctionFrameListener(std::function<void(const engine::FrameEvent&, float)> fn) : fn_(std::move(fn)) {}
    void onEnterFrame(const engine::FrameEvent& event, float dt) override { fn_(event, dt); }

private:
    std::function<void(const engine::FrameEvent&, float)> fn_;
};

// The frame ticker: one subscription to the runtime's frame event that calls every registered
// listener with the smoothed frame time dt in seconds, the mean frame duration since the start
// of the current window of up to 120 frames.
class FPSManager {
public:
    static constexpr int kWindow = 120;

    // Listens to rt, which outlives it.
    explicit FPSManager(engine::Runtime& rt);
    ~FPSManager();

    // Subscribes to its runtime's frame event when not running; returns the ticker.
    FPSManager& init();
    FPSManager& start() { return init(); }
    void stop();
    void reset();
    bool running() const { return running_; }
    // Kept by identity: registering twice keeps one entry.
    void registerListener(FrameListener* l);
    void unregisterListener(FrameListener* l);
    bool isRegistered(const FrameListener* l) const;

    // One frame: what the runtime's frame event does. Public so tests can drive it.
    void onFrame(const engine::FrameEvent& event);
    float lastDt() const { return dt_; }

private:
    engine::Runtime& rt_;
    std::vector<FrameListener*> listeners_;
    bool running_ = false;
    bool dispatching_ = false;
    bool removedDuringDispatch_ = false;
    int frameCount_ = 0;
    double referenceTime_ = 0.0;
    float dt_ = 0.f;
    int subscription_ = 0;
};

}  // namespace game

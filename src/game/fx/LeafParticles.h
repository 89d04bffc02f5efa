#pragma once

#include <functional>
#include <optional>

#include "engine/Easing.h"
#include "game/core/View.h"
#include "game/core/FPSManager.h"

namespace game {

class PoolManager;

// One glowing dot of a leaf trail: shrinks and fades over 150 ms, then goes back to its pool.
class Glow : public View {
public:
    void onCreate(const Options& options) override;
    void start(float x, float y);
    void stop() { recycle(); }
    void resume() override;
    void preRecycle() override;
    bool walkedByGroup() const override { return false; }

private:
    void cancelFade();
    bool fading_ = false;  // its fade tween is running
};

// A line of glow dots that flies from a collected leaf to the energy meter in half a second,
// each axis on its own easing, then calls back (the meter gains the leaf).
class LeafParticles : public BasePoolObject, public FrameListener {
public:
    static constexpr float SPACING = 3.2f;
    static constexpr float DURATION = 0.5f;

    PoolManager* poolManager = nullptr;
    float bX = 0, cX = 0, bY = 0, cY = 0, t = 0, d = DURATION;
    engine::EasingFn xFunc = engine::Easing::linear, yFunc = engine::Easing::linear;
    std::optional<float> px, py;
    float leftInterval = 0, eX = 0, eY = 0;
    std::function<void()> onComplete;
    int dotsLaid = 0;

    void start(PoolManager* pools, float x0, float y0, float x1, float y1, std::function<void()> done);
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void move(float x, float y);
    void resume() override { isPause = false; }
    void preRecycle() override;

private:
    void dot(float x, float y);
};

}  // namespace game

#pragma once

#include <functional>
#include <memory>

#include "engine/Timers.h"
#include "engine/particles/Emitter.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "game/core/FPSManager.h"
#include "game/core/Pool.h"

namespace engine {
class Image;
}

namespace game {

// A green flare that spins on the meter for 60 updates when a leaf arrives.
class LightFlare : public View {
public:
    int count = 0;
    void onCreate(const Options& options) override;
    void onUpdate(float dt) override;
    void resume() override;
    void preRecycle() override;
};

// The hero's energy and its display: a glowing disc inside a ring that shrinks as the energy
// drains (4 a second from 100), orange from 40 down. Leaves add, creatures take; reaching the
// floor tells the game view.
class Energy : public ViewGroup, public FrameListener {
public:
    static constexpr float FULL = 100.f;
    static constexpr float DRAIN = 4.f;
    static constexpr float PER_UNIT = 4.f;
    static constexpr float WARNING = 40.f;
    static constexpr float FLOOR = 0.1f;

    struct Opts : Options {
        std::function<void()> onRunoutEnergy;
    };

    float size = FULL;
    engine::Image* capacity = nullptr;
    engine::Image* outline = nullptr;
    engine::Image* leaf = nullptr;
    bool draining = false;
    std::function<void()> onRunoutEnergy;
    std::unique_ptr<engine::Emitter> energyLostVent;
    engine::TimerId lostTimerId = 0;
    std::unique_ptr<Pool> flares;
    // The run's collected units (one per leaf, minus five per creature).
    float collected = 0;
    double lastReport_ = 0;

    void onCreate(const Options& options) override;
    void startDraining() { draining = true; }
    void stopDraining() { draining = false; }
    void add(float units);
    void updateCapacity(float delta);
    void drainAll();
    void reset() override;
    void setCapacityFull();
    float getCollectedEnergy() const { return collected; }
    void playGainEffect();
    void playLostEffect();
    void warning();
    void safe();
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void onRecycle(const RecycleEvent& event);
    void preDestroy() override;
};

}  // namespace game

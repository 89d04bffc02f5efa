#pragma once

#include <memory>

#include "engine/particles/Emitter.h"
#include "game/core/ViewGroup.h"

namespace game {

// Fireflies rising from below the bottom edge: one particle emitter along the line from
// (0, 0) to (WIDTH, 0) of this group. Made stopped; it runs only between start and stop, on
// the runtime's clock, whatever the scroll or the game's pause.
class Fireflies : public ViewGroup {
public:
    static constexpr double INTERVAL = 800.0;  // ms
    static constexpr int COUNT = 2;
    static constexpr double FADE_OUT = 10000.0;  // ms

    std::unique_ptr<engine::Emitter> emitter;

    void onCreate(const Options& options) override;
    void start();
    // Particles already out rise and fade out as they would.
    void stop();
    bool running() const { return emitter && emitter->running(); }
    void preDestroy() override;
};

}  // namespace game

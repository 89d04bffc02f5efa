#pragma once

#include "engine/Scene.h"
#include "engine/Timers.h"
#include "game/core/GameContext.h"

namespace game {

// The start-up splash: the logo on grey while the game scene is built behind it, then a fade
// to the home scene 2500 ms after it is shown.
class SplashScene : public engine::Scene, public HasContext {
public:
    static constexpr double DELAY = 2500.0;
    static constexpr double FADE_TIME = 300.0;
    ~SplashScene() override;
    void onSceneEvent(const engine::SceneEvent& ev) override;

private:
    engine::TimerId timer_ = 0;
};

}  // namespace game

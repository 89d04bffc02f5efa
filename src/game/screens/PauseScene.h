#pragma once

#include <memory>

#include "game/screens/BaseScene.h"

namespace game {

class PauseView;

// The pause overlay over the game.
class PauseScene : public BaseScene {
public:
    PauseScene();
    ~PauseScene() override;
    std::unique_ptr<PauseView> pauseView;
    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    // The game scene underneath continues the run on the same key.
    // Back here is the paused game's own back: the run goes on.
    bool onBackPressed(const engine::KeyEvent& ev) override;
    // The game scene continues (or restarts) the run, then the overlay fades out over 300 ms.
    void continueGame();
    void restartGame();
};

}  // namespace game

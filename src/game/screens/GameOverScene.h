#pragma once

#include <memory>

#include "game/screens/BaseScene.h"

namespace game {

class GameOverView;

// The game-over overlay.
class GameOverScene : public BaseScene {
public:
    GameOverScene();
    ~GameOverScene() override;
    std::unique_ptr<GameOverView> successView;
    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    // Home once the entrance is over; always handled.
    bool onBackPressed(const engine::KeyEvent& ev) override;
    // Hides the overlay first, then the game scene restarts the run.
    void restartGame();
};

}  // namespace game

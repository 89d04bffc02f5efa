#pragma once

#include <memory>

#include "game/run/PlaySnapshot.h"
#include "game/screens/BaseScene.h"

namespace game {

class GameView;

// The play scene: made during the splash, then kept for the whole process; every show
// restarts the run in the same game view. A player program watches the run through it.
class GameScene : public BaseScene, public PlayWindow {
public:
    GameScene();
    ~GameScene() override;
    std::unique_ptr<GameView> gameView;

    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onHide(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    bool onBackPressed(const engine::KeyEvent& ev) override;
    // P and a controller's Start pause a run in play, and continue it from the pause screen.
    void onKeyEvent(const engine::KeyEvent& ev) override;
    void restart();
    void continueGame();

    bool made() const override { return gameView != nullptr; }
    RunState runState() const override;
    void snapshot(PlaySnapshot& out, const PlaySnapshot::Range& range) const override;
    bool struck(const void* id) const override;
};

}  // namespace game

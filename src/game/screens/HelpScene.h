#pragma once

#include <memory>

#include "game/screens/BaseScene.h"

namespace game {

class HelpView;

// The help overlay over the paused game.
class HelpScene : public BaseScene {
public:
    HelpScene();
    ~HelpScene() override;
    std::unique_ptr<HelpView> helpView;
    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    // The view goes back the way its continue button does; the game scene underneath hears
    // the key too and continues the run.
    bool onBackPressed(const engine::KeyEvent& ev) override;
    // The scene underneath continues the run, then the overlay fades out over 300 ms.
    void continueGame();
};

}  // namespace game

#pragma once

#include <memory>

#include "engine/Tracked.h"
#include "game/screens/BaseScene.h"

namespace game {

class HomeView;
class Alert;

class HomeScene : public BaseScene {
public:
    HomeScene();
    ~HomeScene() override;

    std::unique_ptr<HomeView> homeView;
    bool alertActive = false;
    // The exit question while it is up; the alert owns itself and goes when dismissed.
    engine::Weak<Alert> alert;

    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    // The home scene is shown again without leaving it: an overlay above it has closed
    // (settings, hero selection). The same as the "will" phase of a show.
    void showAgain();
    // Asks whether to leave the game; always handled, so back never leaves without asking.
    bool onBackPressed(const engine::KeyEvent& ev) override;
    void exit();

private:
    void dismissAlert();
};

}  // namespace game

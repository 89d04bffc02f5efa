/*
 * Declares a scene that is the sole owner of its view.
 */
#pragma once

#include <memory>

#include "game/screens/BaseScene.h"

namespace game {

// Enough for the unique_ptr member, because the destructor is defined in the source file, where
// the type is complete.
class AboutView;

class AboutScene : public BaseScene {
public:
    AboutScene();
    ~AboutScene() override;
    std::unique_ptr<AboutView> aboutView;
    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    // Reports the back key as handled without acting on it.
    bool onBackPressed(const engine::KeyEvent& ev) override { return true; }
};

}  // namespace game

#pragma once

#include <memory>

#include "game/screens/BaseScene.h"

namespace game {

class ShopView;

// The hero-selection overlay (modal), over the home screen.
class ShopScene : public BaseScene {
public:
    ShopScene();
    ~ShopScene() override;
    std::unique_ptr<ShopView> shopView;
    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    bool onBackPressed(const engine::KeyEvent& ev) override;
};

}  // namespace game

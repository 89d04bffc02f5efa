/*
 * Declares the scene that owns the settings view; the pointer is null until onCreate fills it and
 * again once onDestroy has run.
 */
#pragma once

#include <memory>

#include "game/screens/BaseScene.h"

namespace game {

class SettingsView;

class SettingsScene : public BaseScene {
public:
    SettingsScene();
    ~SettingsScene() override;
    std::unique_ptr<SettingsView> settingsView;
    void onCreate(const engine::SceneEvent& ev) override;
    void onShow(const engine::SceneEvent& ev) override;
    void onDestroy(const engine::SceneEvent& ev) override;
    bool onBackPressed(const engine::KeyEvent& ev) override;
};

}  // namespace game

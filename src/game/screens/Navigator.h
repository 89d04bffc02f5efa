#pragma once

#include "engine/SceneManager.h"

namespace game {

class GameContext;

// Every navigation step of the game, behind one named operation each. Parameter records are
// handed to the target scene unchanged.
class Navigator {
public:
    static constexpr const char* SPLASH = "game.scene.SplashScene";
    static constexpr const char* HOME = "game.scene.HomeScene";
    static constexpr const char* GAME = "game.scene.GameScene";
    static constexpr const char* SETTINGS = "game.scene.SettingsScene";
    static constexpr const char* ABOUT = "game.scene.AboutScene";
    static constexpr const char* HELP = "game.scene.HelpScene";
    static constexpr const char* PAUSE = "game.scene.PauseScene";
    static constexpr const char* GAME_OVER = "game.scene.GameOverScene";
    static constexpr const char* SHOP = "game.scene.ShopScene";
    // The scene manager's default transition time.
    static constexpr double DEFAULT_TIME = 500.0;

    // Each scene it makes is handed the context.
    Navigator(engine::SceneManager& scenes, GameContext& context);

    // Registers every scene of the game with the scene manager.
    void registerScenes();

    void gotoHome(engine::SceneParams params = {});
    void gotoGame(engine::SceneParams params = {});
    void gotoSettings(engine::SceneParams params = {});
    void gotoInfo();
    void gotoHelp(engine::SceneParams params = {});
    void gotoPause(engine::SceneParams params = {});
    void gotoGameOver(engine::SceneParams params = {});
    void gotoShop(engine::SceneParams params = {});

    engine::SceneManager& scenes() { return scenes_; }

private:
    engine::SceneManager& scenes_;
    GameContext& context_;
};

}  // namespace game

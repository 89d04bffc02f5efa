#include "game/screens/Navigator.h"

#include <cassert>

#include "game/screens/AboutScene.h"
#include "game/screens/GameOverScene.h"
#include "game/run/GameScene.h"
#include "game/screens/HelpScene.h"
#include "game/screens/HomeScene.h"
#include "game/screens/PauseScene.h"
#include "game/screens/SettingsScene.h"
#include "game/screens/ShopScene.h"
#include "game/screens/SplashScene.h"

namespace game {

namespace {
Navigator* gShared = nullptr;
}

Navigator::Navigator(engine::SceneManager& scenes) : scenes_(scenes) {
    if (!gShared) gShared = this;
}

Navigator::~Navigator() {
    if (gShared == this) gShared = nullptr;
}

Navigator& Navigator::shared() {
    assert(gShared && "no navigator");
    return *gShared;
}

void Navigator::setShared(Navigator* n) { gShared = n; }

void Navigator::registerScenes() {
    scenes_.registerScene(SPLASH, [] { return std::make_unique<SplashScene>(); });
    scenes_.registerScene(HOME, [] { return std::make_unique<HomeScene>(); });
    scenes_.registerScene(GAME, [] { return std::make_unique<GameScene>(); });
    scenes_.registerScene(SETTINGS, [] { return std::make_unique<SettingsScene>(); });
    scenes_.registerScene(ABOUT, [] { return std::make_unique<AboutScene>(); });
    scenes_.registerScene(HELP, [] { return std::make_unique<HelpScene>(); });
    scenes_.registerScene(PAUSE, [] { return std::make_unique<PauseScene>(); });
    scenes_.registerScene(GAME_OVER, [] { return std::make_unique<GameOverScene>(); });
    scenes_.registerScene(SHOP, [] { return std::make_unique<ShopScene>(); });
}

void Navigator::gotoHome(engine::SceneParams params) {
    scenes_.hideOverlay();
    // Back from an overlay over the home screen: going to the scene that is up is no step for
    // the scene manager, but the home screen still shows itself again.
    if (scenes_.currentSceneName() == HOME) {
        if (auto* home = dynamic_cast<HomeScene*>(scenes_.currentScene())) home->showAgain();
        return;
    }
    scenes_.gotoScene(HOME, {}, std::move(params));
}

void Navigator::gotoGame(engine::SceneParams params) {
    scenes_.hideOverlay();
    scenes_.gotoScene(GAME, {"crossFade", 1000}, std::move(params));
}

void Navigator::gotoSettings(engine::SceneParams params) { scenes_.showOverlay(SETTINGS, true, {}, std::move(params)); }

void Navigator::gotoInfo() { scenes_.showOverlay(ABOUT, false, {"fade", DEFAULT_TIME}); }

void Navigator::gotoHelp(engine::SceneParams params) {
    scenes_.showOverlay(HELP, true, {"fade", DEFAULT_TIME}, std::move(params));
}

void Navigator::gotoPause(engine::SceneParams params) { scenes_.showOverlay(PAUSE, true, {}, std::move(params)); }

void Navigator::gotoGameOver(engine::SceneParams params) {
    scenes_.showOverlay(GAME_OVER, true, {}, std::move(params));
}

void Navigator::gotoShop(engine::SceneParams params) { scenes_.showOverlay(SHOP, true, {}, std::move(params)); }

}  // namespace game

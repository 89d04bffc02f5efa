/*
 * Turns each navigation request into a scene manager call. Home and game replace the current scene
 * after hiding an overlay, while the other destinations open as overlays above the scene that is
 * up. registerScenes supplies the factories by name, so it has to run before a goto call can find
 * its target.
 */
#include "game/screens/Navigator.h"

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
// Builds a factory for scene type S. The context is set before the scene is returned, so the
// manager never receives one without it. The lambda keeps a reference, so the context must outlive
// the registered factories.
template <class S>
engine::SceneManager::Factory handing(GameContext& context) {
    return [&context]() -> std::unique_ptr<engine::Scene> {
        auto s = std::make_unique<S>();
        s->setContext(context);
        return s;
    };
}
}  // namespace

Navigator::Navigator(engine::SceneManager& scenes, GameContext& context) : scenes_(scenes), context_(context) {}

void Navigator::registerScenes() {
    scenes_.registerScene(SPLASH, handing<SplashScene>(context_));
    scenes_.registerScene(HOME, handing<HomeScene>(context_));
    scenes_.registerScene(GAME, handing<GameScene>(context_));
    scenes_.registerScene(SETTINGS, handing<SettingsScene>(context_));
    scenes_.registerScene(ABOUT, handing<AboutScene>(context_));
    scenes_.registerScene(HELP, handing<HelpScene>(context_));
    scenes_.registerScene(PAUSE, handing<PauseScene>(context_));
    scenes_.registerScene(GAME_OVER, handing<GameOverScene>(context_));
    scenes_.registerScene(SHOP, handing<ShopScene>(context_));
}

void Navigator::gotoHome(engine::SceneParams params) {
    scenes_.hideOverlay();
    // Back from an overlay over the home screen: going to the scene that is up is no step for
    // the scene manager, but the home screen still shows itself again.
    if (scenes_.currentSceneName() == HOME) {
        // showAgain takes no arguments, so params go unused on this path; they reach the home
        // scene only through gotoScene below.
        if (auto* home = dynamic_cast<HomeScene*>(scenes_.currentScene())) home->showAgain();
        return;
    }
    scenes_.gotoScene(HOME, {}, std::move(params));
}

void Navigator::gotoGame(engine::SceneParams params) {
    scenes_.hideOverlay();
    // The 1000 ms equal HomeView::ZOOM_TIME, which keeps the cross-fade as long as the zoom onto
    // the hero; change the two together.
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

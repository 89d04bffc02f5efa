/*
 * Runs the game-over overlay: its view is built on create, refilled before each showing and
 * dropped on destroy, while the scene underneath is remembered for a restart.
 */
#include "game/screens/GameOverScene.h"

#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/run/GameScene.h"
#include "game/screens/GameOverView.h"
#include "game/services/Analytics.h"

namespace game {

GameOverScene::GameOverScene() = default;
// Defined here because the unique_ptr member needs GameOverView complete to delete it.
GameOverScene::~GameOverScene() = default;

void GameOverScene::onCreate(const engine::SceneEvent&) {
    GameOverView::Opts o;
    o.scene = this;
    successView = makeView<GameOverView>(o);
}

void GameOverScene::onShow(const engine::SceneEvent& ev) {
    if (ev.phase == engine::ScenePhase::Will) successView->reload(ev.params);
    if (ev.phase == engine::ScenePhase::Did) {
        // restartGame needs this; while parent is null it only hides the overlay.
        parent = ev.parent;
        Analytics::screen("Game Over Scene");
    }
}

void GameOverScene::onDestroy(const engine::SceneEvent&) {
    dropView(successView);
}

bool GameOverScene::onBackPressed(const engine::KeyEvent&) {
    if (successView && successView->enableInput) context().nav().gotoHome();
    return true;
}

void GameOverScene::restartGame() {
    // The parent is read before hiding: hiding destroys this scene.
    auto* game = dynamic_cast<GameScene*>(parent);
    context().nav().scenes().hideOverlay({"fade", 300});
    // Only locals are used from here, and a parent that isn't a GameScene restarts nothing.
    if (game) game->restart();
}

}  // namespace game

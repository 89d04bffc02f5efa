/*
 * Forwards scene events, keys and queries to one game view, made in onCreate() and dropped in
 * onDestroy(). Queries check for the view and have answers without it; the event handlers and run
 * controls don't, so they may run only between those two calls.
 */
#include "game/run/GameScene.h"

#include "game/run/GameView.h"
#include "game/services/Analytics.h"

namespace game {

// Defined here because unique_ptr needs the complete GameView to delete it.
GameScene::GameScene() = default;
GameScene::~GameScene() = default;

void GameScene::onCreate(const engine::SceneEvent&) {
    gameView = makeView<GameView>({});
}

RunState GameScene::runState() const { return gameView ? gameView->runState() : RunState::Ended; }

void GameScene::snapshot(PlaySnapshot& out, const PlaySnapshot::Range& range) const {
    if (gameView) gameView->snapshot(out, range);
}

bool GameScene::struck(const void* id) const { return gameView && gameView->struck(id); }

void GameScene::onShow(const engine::SceneEvent& ev) {
    // Acting on one phase keeps a single show from restarting the run twice.
    if (ev.phase != engine::ScenePhase::Will) return;
    gameView->restart(ev.params);
    Analytics::screen("Game Scene");
}

void GameScene::onHide(const engine::SceneEvent&) { gameView->onHide(); }

void GameScene::onDestroy(const engine::SceneEvent&) {
    dropView(gameView);
}

bool GameScene::onBackPressed(const engine::KeyEvent&) {
    gameView->onBackPressed();
    return true;
}

void GameScene::onKeyEvent(const engine::KeyEvent& ev) {
    if (ev.keyName == "p" || ev.keyName == "gamepad start") gameView->onPauseKey();
}

void GameScene::restart() { gameView->restart(); }

void GameScene::continueGame() { gameView->continueGame(); }

}  // namespace game

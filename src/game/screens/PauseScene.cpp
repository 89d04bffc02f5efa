/*
 * Passes the pause screen's outcomes on to the run beneath: a continue, a restart or the back key
 * reaches the game scene through the parent, which onShow takes in the Did phase.
 */
#include "game/screens/PauseScene.h"

#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/run/GameScene.h"
#include "game/screens/PauseView.h"

namespace game {

PauseScene::PauseScene() = default;
PauseScene::~PauseScene() = default;

void PauseScene::onCreate(const engine::SceneEvent& ev) {
    PauseView::Opts o;
    o.params = ev.params;
    o.params.parent = this;
    pauseView = makeView<PauseView>(o);
}

void PauseScene::onShow(const engine::SceneEvent& ev) {
    if (ev.phase == engine::ScenePhase::Will) pauseView->startAnimation();
    if (ev.phase == engine::ScenePhase::Did) parent = ev.parent;
}

void PauseScene::onDestroy(const engine::SceneEvent&) {
    dropView(pauseView);
}

bool PauseScene::onBackPressed(const engine::KeyEvent& ev) {
    if (auto* game = dynamic_cast<GameScene*>(parent)) game->onBackPressed(ev);
    // Consumed even when the parent is no game scene, so the key goes no further.
    return true;
}

void PauseScene::continueGame() {
    auto* game = dynamic_cast<GameScene*>(parent);
    // The cast also gives null for a null parent; the overlay then stays up and nothing resumes.
    if (!game) return;
    game->continueGame();
    context().nav().scenes().hideOverlay({"fade", 300});
}

void PauseScene::restartGame() {
    auto* game = dynamic_cast<GameScene*>(parent);
    if (!game) return;
    game->restart();
    context().nav().scenes().hideOverlay({"fade", 300});
}

}  // namespace game

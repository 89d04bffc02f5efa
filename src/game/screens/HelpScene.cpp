/*
 * Builds the help view and carries the way back to the run. The view gets this scene as its
 * parent, so that its delayed exit can call continueGame, which resumes the game scene underneath
 * and then hides the overlay.
 */
#include "game/screens/HelpScene.h"

#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/run/GameScene.h"
#include "game/screens/HelpView.h"
#include "game/services/Analytics.h"

namespace game {

HelpScene::HelpScene() = default;
HelpScene::~HelpScene() = default;

void HelpScene::onCreate(const engine::SceneEvent& ev) {
    HelpView::Opts o;
    o.params = ev.params;
    o.params.parent = this;
    helpView = makeView<HelpView>(o);
}

void HelpScene::onShow(const engine::SceneEvent& ev) {
    if (ev.phase != engine::ScenePhase::Will) return;
    parent = ev.parent;
    Analytics::screen("Help Scene");
}

void HelpScene::onDestroy(const engine::SceneEvent&) {
    dropView(helpView);
}

bool HelpScene::onBackPressed(const engine::KeyEvent& ev) {
    // Back here is the paused game's own back: it continues the run and hides us at once.
    if (auto* game = dynamic_cast<GameScene*>(parent)) game->onBackPressed(ev);
    // The game's own back may already have hidden this overlay; the view leaves only while this
    // scene is still on top.
    if (context().nav().scenes().overlay() == this) helpView->goBack();
    return true;
}

void HelpScene::continueGame() {
    auto* game = dynamic_cast<GameScene*>(parent);
    if (!game) return;
    game->continueGame();
    context().nav().scenes().hideOverlay({"fade", 300});
}

}  // namespace game

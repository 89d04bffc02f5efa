/*
 * Holds the hero-selection view from creation to destruction, refreshes it before each entrance
 * and turns the back key into its fade-out.
 */
#include "game/screens/ShopScene.h"

#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/screens/ShopView.h"
#include "game/services/Analytics.h"

namespace game {

ShopScene::ShopScene() = default;
ShopScene::~ShopScene() = default;

void ShopScene::onCreate(const engine::SceneEvent&) {
    shopView = makeView<ShopView>({});
}

void ShopScene::onShow(const engine::SceneEvent& ev) {
    if (ev.phase != engine::ScenePhase::Will) return;
    // Reload replaces the showcase figure and its name, so it must come first: the entrance has to
    // move the new objects.
    shopView->reload();
    shopView->animateIn();
    Analytics::screen("Shop Scene");
}

void ShopScene::onDestroy(const engine::SceneEvent&) {
    dropView(shopView);
}

bool ShopScene::onBackPressed(const engine::KeyEvent&) {
    // The same as the back button: fade out, then home.
    if (shopView) shopView->animateOut([&nav = context().nav()] { nav.gotoHome(); });
    return true;
}

}  // namespace game

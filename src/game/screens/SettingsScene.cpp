/*
 * Holds the settings view from creation to destruction, starts its entrance as the overlay is
 * about to show, and sends the back key down the view's own way home.
 */
#include "game/screens/SettingsScene.h"

#include "game/screens/Navigator.h"
#include "game/screens/SettingsView.h"
#include "game/services/Analytics.h"

namespace game {

SettingsScene::SettingsScene() = default;
SettingsScene::~SettingsScene() = default;

void SettingsScene::onCreate(const engine::SceneEvent&) {
    settingsView = makeView<SettingsView>({});
}

void SettingsScene::onShow(const engine::SceneEvent& ev) {
    // The Did phase must not start the entrance a second time.
    if (ev.phase != engine::ScenePhase::Will) return;
    settingsView->animateIn();
    Analytics::screen("Settings Scene");
}

void SettingsScene::onDestroy(const engine::SceneEvent&) {
    dropView(settingsView);
}

bool SettingsScene::onBackPressed(const engine::KeyEvent&) {
    // The same as the back button: fade out, then home.
    if (settingsView) settingsView->gotoHome();
    return true;
}

}  // namespace game

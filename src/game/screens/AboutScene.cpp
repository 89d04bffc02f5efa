/*
 * Owns the about view from create to destroy and replays its entrance whenever the scene is about
 * to show.
 */
#include "game/screens/AboutScene.h"

#include "game/screens/AboutView.h"
#include "game/services/Analytics.h"

namespace game {

AboutScene::AboutScene() = default;
AboutScene::~AboutScene() = default;

void AboutScene::onCreate(const engine::SceneEvent&) {
    aboutView = makeView<AboutView>({});
}

void AboutScene::onShow(const engine::SceneEvent& ev) {
    // The other phases return here, so one showing animates and is reported once.
    if (ev.phase != engine::ScenePhase::Will) return;
    aboutView->reload(ev.params);
    Analytics::screen("About Scene");
}

void AboutScene::onDestroy(const engine::SceneEvent&) {
    dropView(aboutView);
}

}  // namespace game

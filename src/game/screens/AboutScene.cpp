/*
 * Ties a view to the life of its scene: it is built and inserted on creation, reloaded before each
 * showing and freed at the end.
 */
#include "game/screens/AboutScene.h"

#include "game/screens/AboutView.h"
#include "game/services/Analytics.h"

namespace game {

AboutScene::AboutScene() = default;
AboutScene::~AboutScene() = default;

void AboutScene::onCreate(const engine::SceneEvent&) {
    AboutView::Opts o;
    o.context = &context();
    aboutView = game::create<AboutView>(o);
    view->insert(aboutView->view);
}

void AboutScene::onShow(const engine::SceneEvent& ev) {
    // Other phases are skipped, so one showing does not restart the entrance or get counted twice.
    if (ev.phase != engine::ScenePhase::Will) return;
    aboutView->reload(ev.params);
    Analytics::screen("About Scene");
}

void AboutScene::onDestroy(const engine::SceneEvent&) {
    // Nothing to free if the view was never built or is already gone.
    if (!aboutView) return;
    aboutView->destroy();
    aboutView.reset();
}

}  // namespace game

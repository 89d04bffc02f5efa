/*
 * Shows the home view and stands between the back key and leaving the game. Each show's Will
 * phase, or showAgain after an overlay closes, refreshes the view and replays its intro. Back goes
 * to the view first, then to an open exit question, and otherwise opens that question.
 */
#include "game/screens/HomeScene.h"

#include "engine/Runtime.h"
#include "game/ui/Alert.h"
#include "game/screens/HomeView.h"
#include "game/services/Analytics.h"
#include "game/core/Screen.h"
#include "game/core/GameContext.h"
#include "game/services/SoundManager.h"

namespace game {

HomeScene::HomeScene() = default;
HomeScene::~HomeScene() = default;

void HomeScene::onCreate(const engine::SceneEvent&) {
    homeView = makeView<HomeView>({});
    Screen::reset(context().runtime().display);
}

void HomeScene::onShow(const engine::SceneEvent& ev) {
    if (ev.phase == engine::ScenePhase::Will) showAgain();
}

void HomeScene::showAgain() {
    if (!homeView) return;
    homeView->reload();
    homeView->startAnimation();
    Analytics::screen("Home Scene");
}

void HomeScene::onDestroy(const engine::SceneEvent&) {
    if (Alert* a = alert.get()) a->close();
    dropView(homeView);
    context().sound().destroy();
}

bool HomeScene::onBackPressed(const engine::KeyEvent& ev) {
    if (homeView && homeView->onBackPressed(ev)) return true;
    if (alertActive) {
        dismissAlert();
        return true;
    }
    alertActive = true;
    Alert::Opts o;
    o.text = "Do you want to exit game?";
    o.type = "alert";
    o.buttons = {"Exit", "No"};
    o.context = &context();
    // The handler holds a bare this, so onDestroy closes the alert before the scene goes.
    o.onDismiss = [this](const AlertEvent& e) {
        alertActive = false;
        // Only index 1 leaves; other answers just clear the flag, so the next back press asks
        // afresh.
        if (e.index == 1) exit();
    };
    alert = engine::weak(Alert::show(o));
    return true;
}

void HomeScene::dismissAlert() {
    if (Alert* a = alert.get()) a->dismiss();
    alertActive = false;
}

void HomeScene::exit() { runtime().requestExit(); }

}  // namespace game

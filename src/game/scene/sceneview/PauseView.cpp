/*
 * Builds the pause menu over a dimmed backdrop. Continue and restart are passed to the PauseScene
 * that came in as parent, while home goes straight to the Navigator. The fades are separate calls,
 * so building the view does not start one.
 */
#include "game/scene/sceneview/PauseView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/Screen.h"
#include "game/scene/PauseScene.h"

namespace game {

void PauseView::onCreate(const Options& options) {
    // Needs a PauseView::Opts, as the cast is unchecked.
    scene_ = static_cast<const Opts&>(options).params.parent;
    ScreenKit::dim(group());
    ScreenKit::title(group(), "PAUSE", Screen::TOP + 90.f);
    // The buttons capture the scene, not the view; a null scene or one of another type makes them
    // do nothing.
    engine::Scene* s = scene_;
    ScreenKit::textButton(group(), "CONTINUE", Screen::CENTER_X, Screen::CENTER_Y - 50.f, [s] {
        if (auto* p = dynamic_cast<PauseScene*>(s)) p->continueGame();
    });
    ScreenKit::textButton(group(), "RESTART", Screen::CENTER_X, Screen::CENTER_Y + 5.f, [s] {
        if (auto* p = dynamic_cast<PauseScene*>(s)) p->restartGame();
    });
    ScreenKit::textButton(group(), "HOME", Screen::CENTER_X, Screen::CENTER_Y + 60.f, [] { Navigator::shared().gotoHome(); });
}

void PauseView::startAnimation() { AnimationUtils::fadeIn(view); }

void PauseView::animateOut(std::function<void()> onComplete) { AnimationUtils::fadeOut(view, 0, std::move(onComplete)); }

}  // namespace game

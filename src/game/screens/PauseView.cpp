/*
 * Lays out the pause screen from the top down and passes button presses on. onCreate hangs the
 * title from the leaf and the button row from the title, then startAnimation brings the pieces in
 * to those resting places. Continue and restart go to the pause scene, whereas home fades the view
 * out and then navigates.
 */
#include "game/screens/PauseView.h"

#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/ui/Button.h"
#include "game/screens/PauseScene.h"
#include "game/fx/BgGlare.h"
#include "game/ui/GlobalSettings.h"
#include "game/fx/TitleLeaf.h"
#include "game/screens/ScreenKit.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Screen.h"

namespace game {

void PauseView::onCreate(const Options& options) {
    scene_ = static_cast<const Opts&>(options).params.parent;
    background = ScreenKit::backdrop(this);
    leaf = ScreenKit::titleLeaf(this, "big_leaf", 40.f);
    title = ScreenKit::screenTitle(group(), "PAUSE", leaf->view, -15.f, ScreenKit::titleColor());
    Options po;
    po.parent = this;
    globalSettings = add<GlobalSettings>(po);

    // A title at y 200, 60 high, anchored at its middle and unscaled, ends at 230, so the row
    // stands at 265.
    const float y = ScreenKit::bottomOf(title) + 35.f;
    btnContinue = ScreenKit::iconButton(this, "btnContinue", "ic_play", Screen::CENTER_X, y, 0.8f, {},
                                        calls(this, &PauseView::continueGame));
    btnRestart = ScreenKit::iconButton(this, "btnRestart", "ic_restart", Screen::CENTER_X + 70.f, y, 0.8f,
                                       40.f, calls(this, &PauseView::restartGame));
    btnRestart->view->setScale(0.586f, 0.586f);
    btnHome = ScreenKit::iconButton(this, "btnHome", "ic_home", Screen::CENTER_X - 87.f, y, 0.8f, 40.f,
                                    calls(this, &PauseView::goHome));
}

// Must follow onCreate: riseIn takes the current y as the resting place, so a button at 265 starts
// transparent at 315.
void PauseView::startAnimation() {
    ScreenKit::dimAndReturn(background->view);
    AnimationUtils::fadeInDown(leaf->view, 100);
    ScreenKit::fromTransparent(title, 500);
    ScreenKit::riseIn(btnContinue->view, 500);
    ScreenKit::riseIn(btnHome->view, 800);
    ScreenKit::riseIn(btnRestart->view, 800);
    AnimationUtils::inBottom(globalSettings->view, 1000);
}

void PauseView::continueGame() {
    if (auto* scene = dynamic_cast<PauseScene*>(scene_)) scene->continueGame();
}

void PauseView::restartGame() {
    if (auto* scene = dynamic_cast<PauseScene*>(scene_)) scene->restartGame();
}

void PauseView::goHome() {
    // Captures the navigator, not the view, so the callback needs nothing from this object once
    // the fade has ended.
    animateOut([&nav = context().nav()] { nav.gotoHome(); });
}

void PauseView::animateOut(std::function<void()> onComplete) {
    AnimationUtils::fadeOut(view, 0, std::move(onComplete));
}

}  // namespace game

/*
 * Shows the score of the finished run beside the best one, with buttons to restart or go home.
 * onCreate builds the texts with placeholder zeros, and reload fills them from User and starts the
 * fade, so onCreate has to run first.
 */
#include "game/scene/sceneview/GameOverView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/Screen.h"
#include "game/db/User.h"
#include "game/scene/GameOverScene.h"

namespace game {

void GameOverView::onCreate(const Options& options) {
    // The cast is unchecked, so the caller must pass a GameOverView::Opts.
    scene_ = static_cast<const Opts&>(options).scene;
    ScreenKit::dim(group());
    ScreenKit::title(group(), "GAME OVER", Screen::TOP + 90.f);
    score_ = ScreenKit::label(group(), "0", Screen::CENTER_X, Screen::CENTER_Y - 70.f, 40.f);
    best_ = ScreenKit::label(group(), "BEST 0", Screen::CENTER_X, Screen::CENTER_Y - 30.f, 18.f);
    // A local copy lets the button hold the scene pointer without capturing this view.
    engine::Scene* s = scene_;
    ScreenKit::textButton(group(), "RESTART", Screen::CENTER_X, Screen::CENTER_Y + 30.f, [s] {
        if (auto* g = dynamic_cast<GameOverScene*>(s)) g->restartGame();
    });
    ScreenKit::textButton(group(), "HOME", Screen::CENTER_X, Screen::CENTER_Y + 85.f, [] { Navigator::shared().gotoHome(); });
}

void GameOverView::reload(const engine::SceneParams& params) {
    enableInput = false;
    (void)params;
    // The run has just been stored: the screen reads the run's score and the best from there.
    score_->setText(std::to_string(User::shared().getNewScore()));
    best_->setText("BEST " + std::to_string(User::shared().getHighScore()));
    // The fade may end after the view is gone; the weak handle then gives null and the callback
    // does nothing.
    engine::Weak<GameOverView> self = engine::weak(this);
    AnimationUtils::fadeIn(view, 0, [self] {
        if (GameOverView* v = self.get()) v->enableInput = true;
    });
}

}  // namespace game

#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "game/ui/Alert.h"
#include "game/run/GameScene.h"
#include "game/screens/HomeScene.h"
#include "game/run/GameView.h"
#include "game/screens/HomeView.h"
#include "game/persist/Preferences.h"

using namespace game;
using testing_support::GameWorld;

namespace {
struct Started : GameWorld {
    Started() {
        scenes.gotoScene(Navigator::SPLASH);
        // The splash, the title leaf's first fall (125 frames), then the intro until it takes touches.
        run(2500 + 125 * frameMs + 1300 + 50);
    }
    GameView* gameView() { return static_cast<GameScene*>(scenes.getScene(Navigator::GAME))->gameView.get(); }
    HomeScene* home() { return static_cast<HomeScene*>(scenes.getScene(Navigator::HOME)); }
};
}  // namespace

TEST(Navigation, SplashFadesToHomeAfterItsDelayAndIsRemoved) {
    GameWorld w;
    w.scenes.gotoScene(Navigator::SPLASH);
    // The game scene is built behind the splash.
    EXPECT_NE(w.scenes.getScene(Navigator::GAME), nullptr);
    w.run(2480);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::SPLASH);
    w.run(20);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::HOME);
    w.run(400);
    EXPECT_EQ(w.scenes.getScene(Navigator::SPLASH), nullptr);
}

TEST(Navigation, TheHeroStartsTheGameOnceTheHomeScreenIsInteractive) {
    Started w;
    auto* hv = w.home()->homeView.get();
    EXPECT_TRUE(hv->interactive) << "1300 ms into the home screen's intro";
    engine::Bounds b = hv->hero->view->contentBounds();
    w.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::GAME);
    w.run(1100);
    EXPECT_FALSE(w.gameView()->ended());
    EXPECT_TRUE(w.gameView()->isPause);  // ready, waiting for the first jump
}

TEST(Navigation, HomeBackAsksToExitThenDismissesThenAsksAgain) {
    Started w;
    w.back();
    EXPECT_TRUE(w.home()->alertActive);
    ASSERT_TRUE(w.home()->alert);
    w.run(400);
    w.back();
    EXPECT_FALSE(w.home()->alertActive);
    w.run(400);
    EXPECT_FALSE(w.home()->alert);
    w.back();
    EXPECT_TRUE(w.home()->alertActive);
    EXPECT_FALSE(w.rt.exitRequested());
    w.run(400);
    // "Exit" is the first button; the app closes after the closing animation.
    Alert* a = w.home()->alert.get();
    engine::Bounds b = a->buttons[0]->contentBounds();
    w.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_FALSE(w.rt.exitRequested());
    w.run(800);
    EXPECT_TRUE(w.rt.exitRequested());
}

TEST(Navigation, WhileTheExitQuestionIsUpTheHomeScreenBelowIgnoresTouches) {
    Started w;
    w.back();
    w.run(400);
    engine::Bounds b = w.home()->homeView->hero->view->contentBounds();
    w.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    w.run(100);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::HOME);
}

TEST(Navigation, BackWithThePauseOverlayUpContinuesTheRunAndFadesTheOverlay) {
    Started w;
    w.context.prefs().putValue("tut_shown", true);  // no help overlay at the start
    w.nav.gotoGame();
    w.run(1100);
    w.tap(100, 300);  // the first release starts the run
    ASSERT_FALSE(w.gameView()->isPause);
    w.back();  // running: back pauses
    EXPECT_TRUE(w.gameView()->isPause);
    ASSERT_NE(w.scenes.overlay(), nullptr);
    EXPECT_EQ(w.scenes.overlay()->sceneName, Navigator::PAUSE);
    w.run(50);
    w.back();
    EXPECT_FALSE(w.gameView()->isPause);
    EXPECT_EQ(w.scenes.overlay(), nullptr);  // on its way out over 300 ms
    w.run(320);
    // The overlay's own key listener is gone; back now pauses again.
    w.back();
    EXPECT_TRUE(w.gameView()->isPause);
}

TEST(Navigation, OtherKeysNeverCountAsHandled) {
    Started w;
    bool handled = true;
    w.rt.onKeyDispatched = [&](const engine::KeyEvent&, bool h) { handled = h; };
    w.rt.postKey("a", engine::KeyPhase::Up);
    w.frame();
    EXPECT_FALSE(handled);
}

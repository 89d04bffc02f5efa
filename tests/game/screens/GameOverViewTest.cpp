/*
 * Opens the game-over overlay either by ending a run or directly with a chosen high-score flag,
 * then checks what it shows and when it takes input. The fixture keeps the virtual time of the
 * opening in opened, and runUntil steps to marks counted from it. Several checks sit just before
 * and just after a mark, so a changed delay shows up here. Games are counted by the ledger, so the
 * counting test records a game before it opens the overlay.
 */
#include <gtest/gtest.h>

#include "game/screens/ScreenKit.h"
#include "game/persist/RunLedger.h"

#include "OverlaySupport.h"
#include "engine/Shapes.h"
#include "game/ui/Button.h"
#include "game/persist/User.h"
#include "game/screens/GameOverScene.h"
#include "game/ui/Tip.h"
#include "game/fx/TitleLeaf.h"
#include "game/world/TouchIndicator.h"
#include "game/screens/GameOverView.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Screen.h"

using namespace game;
using overlays_test::Overlays;

namespace {
struct GameOver : Overlays {
    double opened = 0;
    // The run ends the way play ends it; the overlay opens 1200 ms later, once the controls faded.
    GameOverView* endRun() {
        // The 5000 ms limit is on the clock since start. If no overlay has opened by then, the
        // loop ends and view returns null, which the caller has to check.
        gameView()->onGameEnd();
        while (!overlay<GameOverScene>() && rt.now() < 5000) frame();
        opened = rt.now();
        return view();
    }
    // Opens the overlay as the game view does, with the flag it decided.
    GameOverView* open(bool gotHighScore) {
        engine::SceneParams p;
        p.data["gotHighScore"] = gotHighScore;
        // No frame is run between this reading and the request, so it serves as the opening time.
        opened = rt.now();
        nav.gotoGameOver(p);
        return view();
    }
    GameOverView* view() {
        auto* s = overlay<GameOverScene>();
        return s ? s->successView.get() : nullptr;
    }
    static bool sameColor(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
    }
};
}  // namespace

TEST(GameOverScreen, AnOrdinaryEndIgnoresATapAt1300MsAndAnswersOnceThePanelHasSlidIn) {
    GameOver w;
    GameOverView* v = w.endRun();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->touchEnable);
    EXPECT_FALSE(v->enableInput);
    EXPECT_EQ(v->title->text(), "GAME OVER");
    EXPECT_TRUE(GameOver::sameColor(v->title->fill, ScreenKit::titleColor()));
    EXPECT_TRUE(GameOver::sameColor(v->newScore->fill, ColorUtils::orange()));

    w.runUntil(w.opened, 1300);
    EXPECT_FLOAT_EQ(v->leaf->view->alpha, 1.f) << "the red leaf";
    EXPECT_FLOAT_EQ(v->leafGreen->view->alpha, 0.005f);
    EXPECT_TRUE(v->touchEnable) << "after the 1200 ms entrance delay";
    EXPECT_FALSE(v->enableInput) << "the options panel still slides in until 1350 ms";
    // touchEnable is already true here, so the ignored tap shows that enableInput has to be true
    // as well.
    w.tapOn(v->btnRestart->view);
    // Long enough for a late answer to show, and it carries the clock past 1350 ms, so the same
    // tap works below.
    w.run(500);
    ASSERT_EQ(w.overlayName(), Navigator::GAME_OVER) << "the tap at 1300 ms did nothing";
    EXPECT_TRUE(w.gameView()->ended());

    EXPECT_TRUE(v->enableInput);
    EXPECT_FLOAT_EQ(v->title->alpha, 1.f) << "the title reads at full strength on the dark backdrop";
    w.tapOn(v->btnRestart->view);
    w.run(400);  // the bounce, then the overlay hides and the run restarts
    EXPECT_EQ(w.scenes.overlay(), nullptr);
    EXPECT_FALSE(w.gameView()->ended());
}

TEST(GameOverScreen, ANewBestTurnsGreenBurstsAndGetsReadyAt2000Ms) {
    GameOver w;
    // Both scores are stored before the overlay opens, because its texts are checked at once, with
    // no frame in between.
    w.context.user().setHighScore(987654);
    w.context.user().setNewScore(987654);
    GameOverView* v = w.open(true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->title->text(), "NEW HIGH SCORE");
    EXPECT_TRUE(GameOver::sameColor(v->title->fill, ColorUtils::accentGreen()));
    EXPECT_TRUE(GameOver::sameColor(v->newScore->fill, ColorUtils::accentGreen()));
    EXPECT_EQ(v->newScore->text(), "987654");
    EXPECT_EQ(v->highScore->scoreNumber->text(), "987654") << "the badge shows the new best";
    EXPECT_GE(v->highScore->scoreNumber->contentBounds().yMin, Screen::TOP + 4.f)
        << "the badge's digits clear the top of the screen";
    ASSERT_TRUE(v->highScoreEffect);
    EXPECT_TRUE(v->highScoreEffect->running());

    w.runUntil(w.opened, 1000);
    // At that rate 1000 ms give about 100 particles at most, so the bound of 50 leaves room for a
    // later start.
    EXPECT_GT(v->highScoreEffect->liveParticles(), 50) << "one particle every 10 ms";
    EXPECT_FLOAT_EQ(v->leafGreen->view->alpha, 1.f) << "the green leaf";
    EXPECT_FLOAT_EQ(v->leaf->view->alpha, 0.005f);
    w.runUntil(w.opened, 1990);
    EXPECT_FALSE(v->touchEnable);
    EXPECT_FALSE(v->enableInput);
    w.runUntil(w.opened, 2010);
    EXPECT_TRUE(v->touchEnable);
    EXPECT_TRUE(v->enableInput);
    EXPECT_FALSE(v->highScoreEffect->running()) << "the burst stops; particles out finish their life";
    EXPECT_GT(v->highScoreEffect->liveParticles(), 0);
    EXPECT_FLOAT_EQ(v->title->alpha, 1.f) << "the zoom-in leaves the title opaque";
    // A particle born at 2000 ms lives 1500 + 800 ms and is gone by 4300; the last 50 ms are
    // slack.
    w.runUntil(w.opened, 2000 + 1500 + 800 + 50);  // the last particle's fade-in and fade-out
    EXPECT_EQ(v->highScoreEffect->liveParticles(), 0);
}

TEST(GameOverScreen, EachGameOverCountsOnceAndOnlyTheSecondGameShowsTheIntroductoryTip) {
    GameOver w;
    w.prefs->putValue("played_times", 0);
    // The run's end counts the game, as the play screen records it; the screen itself does not.
    w.context.ledger().record({0, 0, true, true});
    GameOverView* v = w.open(false);
    EXPECT_EQ(w.prefs->getNumber("played_times", -1), 1);
    EXPECT_FALSE(w.prefs->pendingCommit()) << "saved at once";
    w.runUntil(w.opened, 2000);
    EXPECT_EQ(v->tips->text(), "") << "no tip after the first game";

    // The first overlay has to go before the second game's opens, and v is then taken anew from
    // the one that is up.
    w.scenes.hideOverlay();
    w.run(50);
    w.context.ledger().record({0, 0, true, true});
    v = w.open(false);
    EXPECT_EQ(w.prefs->getNumber("played_times", -1), 2);
    w.runUntil(w.opened, 1190);
    EXPECT_EQ(v->tips->text(), "") << "the tip comes with the end of the entrance delay";
    w.runUntil(w.opened, 1210);
    EXPECT_EQ(v->tips->text(), Tip::TIPS[0]);
    EXPECT_TRUE(w.prefs->getBool("initialTipShown", false));
}

TEST(GameOverScreen, BackGoesHomeOnlyOnceTheEntranceIsOverAndHomeFadesOutFirst) {
    GameOver w;
    GameOverView* v = w.endRun();
    // 600 ms lies inside the 1200 ms entrance delay, so back is swallowed; 1400 ms is past the
    // panel's slide, which ends at 1350.
    w.runUntil(w.opened, 600);
    w.back();
    EXPECT_EQ(w.overlayName(), Navigator::GAME_OVER) << "consumed, nothing else";
    EXPECT_FALSE(w.rt.exitRequested());
    w.runUntil(w.opened, 1400);
    w.tapOn(v->btnHome->view);
    w.run(400);  // the bounce, then the fade has begun
    EXPECT_EQ(w.overlayName(), Navigator::GAME_OVER) << "the screen fades out first";
    EXPECT_LT(v->view->alpha, 1.f);
    // The way home is checked in two halves: 400 ms after the tap the fade is under way, and after
    // 800 ms home is up.
    w.run(400);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::HOME);
}

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "OverlaySupport.h"
#include "engine/Trace.h"
#include "game/run/GameView.h"
#include "game/ui/Button.h"
#include "game/screens/HelpScene.h"
#include "game/screens/PauseScene.h"
#include "game/ui/ChainPanel.h"
#include "game/ui/Tip.h"
#include "game/ui/TutPanel.h"
#include "game/screens/HelpView.h"
#include "game/screens/PauseView.h"

using namespace game;
using overlays_test::Overlays;

namespace {
struct Help : Overlays {
    Help() : Overlays(false) {}  // the first run ever: the help opens by itself
    HelpView* view() {
        auto* s = overlay<HelpScene>();
        return s ? s->helpView.get() : nullptr;
    }
};

// The events of a trace written while the test ran, of one type.
std::vector<nlohmann::json> traceOf(const std::string& path) {
    engine::Trace::close();
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}
}  // namespace

// Each heads-up button answers its own release and never makes the hero jump; a release
// on the cave floor is the jump.
TEST(PlayScreen, EachHeadsUpButtonDoesItsOwnThingAndOnlyTheCaveJumps) {
    struct Case {
        const char* what;
        engine::DisplayObject* GameView::*button;  // null: the cave floor
        RunState after;
        const char* overlay;
    } cases[] = {
        {"pause", &GameView::btnPause, RunState::Paused, Navigator::PAUSE},
        {"help", &GameView::btnHelp, RunState::Paused, Navigator::HELP},
        {"the cave", nullptr, RunState::Running, ""},
    };
    for (const Case& c : cases) {
        Overlays w;
        GameView* v = w.gameView();
        w.run(1500);  // the buttons have faded in
        ASSERT_EQ(v->runState(), RunState::Ready);
        if (c.button)
            w.tapOn((*v).*c.button);
        else
            w.tap(160, 300);
        w.run(400);  // a button answers once it has bounced
        EXPECT_EQ(v->runState(), c.after) << c.what;
        EXPECT_EQ(v->hero->state == HeroState::Idle, c.button != nullptr) << c.what;
        EXPECT_EQ(w.overlayName(), c.overlay) << c.what;
    }
}

TEST(HelpScreen, FirstRunOpensItWithPanelsAt300ContinueAt4000AndTipsAt6000) {
    Help w;
    HelpView* v = w.view();
    ASSERT_NE(v, nullptr) << "tut_shown was not set: the help opened with the run";
    EXPECT_TRUE(w.prefs->getBool("tut_shown", false));
    EXPECT_FALSE(w.prefs->pendingCommit()) << "saved the moment the view was built";
    const double opened = w.rt.now() - 50;  // the fixture ran 50 ms after showing the game
    EXPECT_TRUE(w.gameView()->isPause);

    w.runUntil(opened, 290);
    EXPECT_FALSE(v->tutPanel->tut1->isVisible());
    EXPECT_EQ(w.ears->count("chain.wav"), 0);
    w.runUntil(opened, 310);
    for (ChainPanel* p : {v->tutPanel->tut1, v->tutPanel->tut2, v->tutPanel->tut3})
        EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(w.ears->count("chain.wav"), 1);
    w.runUntil(opened, 3500);
    // Hung from one point, the shortest chains hold tut1 highest and the longest tut3 lowest.
    EXPECT_LT(v->tutPanel->tut1->panel->y, v->tutPanel->tut2->panel->y);
    EXPECT_LT(v->tutPanel->tut2->panel->y, v->tutPanel->tut3->panel->y);

    w.runUntil(opened, 3990);
    EXPECT_EQ(v->btnContinue, nullptr) << "nothing to press before 4000 ms";
    w.runUntil(opened, 4010);
    ASSERT_NE(v->btnContinue, nullptr);
    EXPECT_EQ(v->btnContinue->id, "btnContinue");
    w.runUntil(opened, 5990);
    EXPECT_EQ(v->tips, nullptr);
    w.runUntil(opened, 6010);
    ASSERT_NE(v->tips, nullptr);
    EXPECT_EQ(v->tips->text(), Tip::TIPS[0]);

    w.tapOn(v->btnContinue->view);
    w.run(330);  // the bounce: the panels go up with the chain sound
    EXPECT_EQ(w.ears->count("chain.wav"), 2);
    EXPECT_TRUE(w.gameView()->isPause);
    w.run(480);
    EXPECT_TRUE(w.gameView()->isPause) << "the run goes on 500 ms after the press";
    w.run(40);
    EXPECT_FALSE(w.gameView()->isPause);
    EXPECT_EQ(w.scenes.overlay(), nullptr);
}

// The play button stands clear of the hero waiting under the help, and of the tips above it;
// it comes to rest at the height it always had, where taps and the autoplayer's retry land.
TEST(HelpScreen, ThePlayButtonLeavesTheWaitingHeroAndTheTipsInSight) {
    Help w;
    HelpView* v = w.view();
    ASSERT_NE(v, nullptr);
    w.run(HelpView::TIPS_AT + 1500);  // button and tip in place
    ASSERT_NE(v->btnContinue, nullptr);
    ASSERT_NE(v->tips, nullptr);
    const engine::Bounds button = v->btnContinue->view->contentBounds();
    auto apart = [&](const engine::Bounds& b) {
        return b.empty || button.xMax <= b.xMin || b.xMax <= button.xMin || button.yMax <= b.yMin ||
               b.yMax <= button.yMin;
    };
    EXPECT_TRUE(apart(w.gameView()->hero->view->contentBounds())) << "the button covers the hero";
    EXPECT_TRUE(apart(v->tips->view->contentBounds())) << "the button covers the tip";
    EXPECT_FLOAT_EQ((button.yMin + button.yMax) * 0.5f, Screen::BOTTOM - 80.f);
}

TEST(HelpScreen, BackContinuesTheRunAndTheNextRunStartsWithoutTheHelp) {
    Help w;
    ASSERT_NE(w.view(), nullptr);
    w.back();
    EXPECT_FALSE(w.gameView()->isPause);
    w.run(400);
    EXPECT_EQ(w.scenes.overlay(), nullptr);
    w.gameView()->onGameEnd();
    w.run(2000);
    w.gameView()->restart();
    EXPECT_NE(w.overlayName(), Navigator::HELP);
}

TEST(HelpScreen, TheTutorialPanelLeavesUpwardsThenDestroysItself) {
    Help w;
    HelpView* v = w.view();
    w.run(1500);
    TutPanel* tp = v->tutPanel;
    tp->hide();
    w.run(50);
    EXPECT_LT(tp->tut1->view->y, -10.f) << "tut1 at once";
    EXPECT_FLOAT_EQ(tp->tut3->view->y, -10.f) << "tut3 after 300 ms";
    w.run(760);
    EXPECT_EQ(tp->view, nullptr) << "destroyed when tut3 is out";
    EXPECT_EQ(tp->tut1, nullptr);
}

TEST(PauseScreen, RestartRestartsTheRunBeforeTheOverlayFadesAndContinueGoesOn) {
    Overlays w;
    const std::string trace = ::testing::TempDir() + "pause-trace.jsonl";
    ASSERT_TRUE(engine::Trace::open(trace));
    w.tap(100, 300);  // the first jump starts the run
    w.run(300);
    w.gameView()->pauseGame();
    auto* scene = w.overlay<PauseScene>();
    ASSERT_NE(scene, nullptr);
    PauseView* v = scene->pauseView.get();
    w.run(1400);  // the entrance is over
    w.tapOn(v->btnRestart->view);
    w.run(330);
    EXPECT_FALSE(w.gameView()->ended());
    EXPECT_TRUE(w.gameView()->isPause) << "a new run, waiting for its first jump";
    EXPECT_FLOAT_EQ(w.gameView()->score, 0.f);
    EXPECT_EQ(w.scenes.overlay(), nullptr) << "fading out over 300 ms";

    w.run(400);
    w.gameView()->pauseGame();
    v = w.overlay<PauseScene>()->pauseView.get();
    w.run(900);  // in place and visible; the panel is still sliding in: no entrance lock
    w.tapOn(v->btnContinue->view);
    w.run(330);
    EXPECT_FALSE(w.gameView()->isPause);

    // Restart first, then hide: the new run was prepared before the overlay began to hide.
    auto t = traceOf(trace);
    int prepared = -1, hidden = -1;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const auto& e = t[static_cast<size_t>(i)];
        if (prepared < 0 && e["type"] == "run" && e["event"] == "prepared") prepared = i;
        if (hidden < 0 && e["type"] == "overlay" && e["action"] == "hide") hidden = i;
    }
    ASSERT_GE(prepared, 0);
    ASSERT_GE(hidden, 0);
    EXPECT_LT(prepared, hidden);
}

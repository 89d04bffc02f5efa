/*
 * Draws a backdrop, a strip of ground and the hero, and steers the run through two flags, ended
 * and isPause. restart leads to the ready state, a release on the backdrop or continueGame clears
 * isPause, and pauseGame or gotoHelp sets it before an overlay opens.
 */
#include "game/scene/sceneview/GameView.h"

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/ColorUtils.h"
#include "game/utils/Display.h"
#include "game/utils/Globals.h"
#include "game/utils/Screen.h"

namespace game {

void GameView::onCreate(const Options&) {
    Props bg;
    bg.w = Screen::WIDTH;
    bg.h = Screen::HEIGHT;
    bg.fill = engine::Paint::solid(ColorUtils::background());
    engine::Rect* back = Display::newRect(group(), Screen::CENTER_X, Screen::CENTER_Y, bg);
    // Shared by the listeners below, which do nothing once the view is gone.
    engine::Weak<GameView> self = engine::weak(this);
    back->touchListener = [self](engine::TouchEvent& e) {
        GameView* v = self.get();
        return v ? v->touch(e) : false;
    };
    // The ground starts five cells above the bottom edge. Rectangles are placed by their centre,
    // hence the half height below: with cells of 20 the strip would be 100 high and centred 50
    // under road.
    float road = Screen::BOTTOM - 5 * Globals::_CELL_SIZE_;
    Props ground;
    ground.w = Screen::WIDTH;
    ground.h = Screen::BOTTOM - road;
    ground.fill = engine::Paint::solid(ColorUtils::accent());
    Display::newRect(group(), Screen::CENTER_X, road + ground.h.value() / 2.f, ground);

    Props hp;
    hp.frameName = "hero_01";
    hp.scale = 0.7f;
    hero = Display::newImage(group(), Screen::LEFT + 150.f, road - 16.f, Globals::_IMAGE_PATH_, hp);

    ScreenKit::textButton(
        group(), "II", Screen::RIGHT - 38.f, Screen::TOP + 24.f,
        [self] {
            if (GameView* v = self.get()) v->pauseGame();
        },
        36.f, 36.f);
    ScreenKit::textButton(
        group(), "?", Screen::RIGHT - 80.f, Screen::TOP + 24.f,
        [self] {
            if (GameView* v = self.get()) v->gotoHelp();
        },
        36.f, 36.f);
}

void GameView::restart(const engine::SceneParams&) {
    if (!ended && !isPause) return;  // a running run is never restarted
    ended = false;
    // A prepared run counts as paused, so it stands still until a release or continueGame.
    isPause = true;
    allLevelsFinished = false;
    score = 0.f;
    engine::Trace::emit("run", {{"event", "prepared"}});
}

void GameView::continueGame() {
    if (ended) return;
    isPause = false;
    engine::Trace::emit("run", {{"event", "continued"}});
}

void GameView::pauseGame() {
    // With isPause already set, a second press cannot open another pause overlay.
    if (ended || isPause) return;
    isPause = true;
    engine::Trace::emit("run", {{"event", "paused"}});
    Navigator::shared().gotoPause();
}

void GameView::gotoHelp() {
    if (ended) return;
    // Unlike pauseGame, this also works in the ready state, where isPause is already true.
    isPause = true;
    Navigator::shared().gotoHelp();
}

void GameView::onHide() {}

void GameView::onBackPressed() {
    if (ended) return;
    if (isPause) {
        Navigator::shared().scenes().hideOverlay({"fade", 300});
        continueGame();
        return;
    }
    pauseGame();
}

// A release starts the run only with no overlay up, so a tap meant for the pause or help screen
// cannot resume it. Other touches change nothing but are still reported as taken.
bool GameView::touch(engine::TouchEvent& event) {
    // Until the world is in place, a release starts the run the way the first jump will.
    if (event.phase == engine::TouchPhase::Ended && !ended && isPause &&
        !Navigator::shared().scenes().overlay()) {
        isPause = false;
        engine::Trace::emit("run", {{"event", "started"}});
    }
    return true;
}

}  // namespace game

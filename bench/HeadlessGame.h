#pragma once

// The whole scene set on a virtual clock, as the headless simulator runs it, with the game
// scene shown and a run under way from a chosen level of the shipped table; with or without
// the autoplayer deciding before every frame.

#include <memory>

#include "BenchGame.h"
#include "game/persist/Preferences.h"
#include "autoplay/Autoplayer.h"
#include "game/run/GameScene.h"
#include "game/run/GameView.h"

struct HeadlessGame : BenchGame {
    std::unique_ptr<autoplay::Autoplayer> player;
    long frames = 0;
    bool autoplay;

    HeadlessGame(int level, bool withAutoplayer) : BenchGame(3), autoplay(withAutoplayer) {
        context.globals().testRealLevelMode = true;
        context.globals().testStartLevel = level;
        context.prefs().putValue("tut_shown", true);
        scenes.gotoScene(game::Navigator::GAME);
        newPlayer();
    }
    ~HeadlessGame() { player.reset(); }
    game::GameView& view() {
        return *static_cast<game::GameScene*>(scenes.getScene(game::Navigator::GAME))->gameView;
    }
    void newPlayer() {
        if (!autoplay) return;
        autoplay::Autoplayer::Options o;
        o.lingerMs = 0;
        player = std::make_unique<autoplay::Autoplayer>(rt, scenes, o);
    }
    // What comes before a frame: a new run once one is over, and the player's touches.
    void beforeFrame() {
        if (view().ended() && !scenes.inTransition()) {
            // The run is over: a new one from the same level, with a new player.
            scenes.hideOverlay();
            view().restart();
            newPlayer();
        }
        if (player) {
            if (!player->beforeFrame()) newPlayer();
        } else if (frames % 50 == 0) {
            // Without the player, a plain jump now and then keeps the world scrolling.
            rt.postTouch(engine::TouchPhase::Began, 160, 300);
        } else if (frames % 50 == 12) {
            rt.postTouch(engine::TouchPhase::Ended, 160, 300);
        }
        ++frames;
    }
    void frame() {
        beforeFrame();
        step();
    }
};

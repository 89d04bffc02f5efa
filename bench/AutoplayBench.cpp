#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "Config.h"
#include "autoplay/Autoplayer.h"
#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/screens/Navigator.h"
#include "game/run/GameScene.h"
#include "game/world/Hero.h"
#include "game/run/GameView.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"

using namespace game;

namespace {
// The whole scene set on a virtual clock, as the headless simulator runs it, with the game
// scene shown and a run under way from a chosen level of the shipped table.
struct HeadlessGame : BenchGame {
    std::unique_ptr<autoplay::Autoplayer> player;
    long frames = 0;
    bool autoplay;

    HeadlessGame(int level, bool withAutoplayer) : BenchGame(3), autoplay(withAutoplayer) {
        Globals::testRealLevelMode = true;
        Globals::testStartLevel = level;
        Preferences::shared().putValue("tut_shown", true);
        nav.registerScenes();
        scenes.gotoScene(Navigator::GAME);
        newPlayer();
    }
    ~HeadlessGame() {
        player.reset();
        Globals::testRealLevelMode = false;
        Globals::testStartLevel = 1;
    }
    GameView& view() { return *static_cast<GameScene*>(scenes.getScene(Navigator::GAME))->gameView; }
    void newPlayer() {
        if (!autoplay) return;
        autoplay::Autoplayer::Options o;
        o.lingerMs = 0;
        player = std::make_unique<autoplay::Autoplayer>(rt, scenes, o);
    }
    void frame() {
        if (view().ended && !scenes.inTransition()) {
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
        step();
    }
};
}  // namespace

// Simulated game seconds the headless game runs per wall-clock second, each iteration one frame
// of play; with the autoplayer deciding before every frame, and without it (a jump every
// 50 frames). The level is the argument: 1 is plain road, 13 has maces over sinking stones.
static void BM_HeadlessGameSeconds(benchmark::State& state, bool withAutoplayer) {
    HeadlessGame g(static_cast<int>(state.range(0)), withAutoplayer);
    // Into the game and past its first second.
    for (int i = 0; i < 120; ++i) g.frame();
    for (auto _ : state) g.frame();
    state.counters["game_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_HeadlessGameSeconds, autoplayer_on, true)
    ->Arg(1)
    ->Arg(13)
    ->Iterations(6000)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HeadlessGameSeconds, autoplayer_off, false)
    ->Arg(1)
    ->Arg(13)
    ->Iterations(6000)
    ->UseRealTime();

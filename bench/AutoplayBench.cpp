#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "HeadlessGame.h"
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

// The player's own share of a frame: each iteration one frame of play on the level given, the
// player's part timed on its own. Reports the longest and the mean player part in ms, and the
// model frames a plan ran on average.
static void BM_PlayerFrame(benchmark::State& state) {
    HeadlessGame g(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 120; ++i) g.frame();
    double maxMs = 0.0, sumMs = 0.0;
    long plans = 0, modelFrames = 0;
    for (auto _ : state) {
        const autoplay::Autoplayer* p = g.player.get();
        const long plans0 = p->plans(), frames0 = p->modelFrames();
        const auto t0 = std::chrono::steady_clock::now();
        g.beforeFrame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (g.player.get() == p) {
            plans += p->plans() - plans0;
            modelFrames += p->modelFrames() - frames0;
        }
        maxMs = std::max(maxMs, ms);
        sumMs += ms;
        g.step();
    }
    state.counters["player_max_ms"] = maxMs;
    state.counters["player_mean_ms"] = sumMs / static_cast<double>(state.iterations());
    state.counters["model_frames_per_plan"] = plans ? static_cast<double>(modelFrames) / plans : 0.0;
    state.counters["plans"] = static_cast<double>(plans);
}
BENCHMARK(BM_PlayerFrame)->Arg(1)->Arg(13)->Iterations(6000)->UseRealTime()->Unit(benchmark::kMillisecond);

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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

namespace {
// The CPU time this thread has used, in ms: unlike the wall clock it does not count the time the
// machine gave to other programs in the middle of a frame.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

// The player's own share of a frame: each iteration one frame of play on the level given, the
// player's part timed on its own. Reports the longest, the 99th percentile and the mean player
// part in ms of wall time, the longest and the 99th percentile in ms of the thread's CPU time,
// the model frames a plan ran on average, and the most model frames (plans and checks) run in
// one game frame.
static void BM_PlayerFrame(benchmark::State& state) {
    HeadlessGame g(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 120; ++i) g.frame();
    std::vector<double> ms, cpu;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    cpu.reserve(static_cast<size_t>(state.max_iterations));
    long plans = 0, modelFrames = 0, mostWork = 0;
    for (auto _ : state) {
        const autoplay::Autoplayer* p = g.player.get();
        const long plans0 = p->plans(), frames0 = p->modelFrames(), work0 = p->workFrames();
        const double c0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        g.beforeFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(threadCpuMs() - c0);
        if (g.player.get() == p) {
            plans += p->plans() - plans0;
            modelFrames += p->modelFrames() - frames0;
            mostWork = std::max(mostWork, p->workFrames() - work0);
        }
        g.step();
    }
    double sum = 0.0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["player_cpu_max_ms"] = cpu.back();
    state.counters["player_cpu_p99_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["player_max_ms"] = ms.back();
    state.counters["player_p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["player_mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["model_frames_per_plan"] = plans ? static_cast<double>(modelFrames) / plans : 0.0;
    state.counters["most_model_frames_in_a_frame"] = static_cast<double>(mostWork);
    state.counters["plans"] = static_cast<double>(plans);
}
BENCHMARK(BM_PlayerFrame)->Arg(1)->Arg(8)->Arg(10)->Arg(13)->Iterations(6000)->UseRealTime()->Unit(benchmark::kMillisecond);

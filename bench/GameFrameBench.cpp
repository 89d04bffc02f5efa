#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "Config.h"
#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/screens/Navigator.h"
#include "game/world/Energy.h"
#include "game/fx/LeafParticles.h"
#include "game/run/GameView.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"

using namespace game;

namespace {
// The play screen as the game builds it, on a virtual clock, ready for a run.
struct PlayBench : BenchGame {
    std::unique_ptr<GameView> view;
    long frame = 0;

    PlayBench() : BenchGame(7) {
        context.prefs().putValue("tut_shown", true);
        GameView::Opts o;
        o.context = &context;
        view = create<GameView>(o);
        view->restart();
    }
    ~PlayBench() {
        view->destroy();
        view.reset();
    }
    void step() {
        ++frame;
        BenchGame::step();
    }
};
}  // namespace

// One frame of play: the frame ticker's walk of the game view (builder, world objects, score),
// the hero's own frame work and the physics step, with a level laid out and the hero jumping
// along. Reports the physics step's share of the frame.
static void BM_GameFrame(benchmark::State& state) {
    PlayBench b;
    double physicsMs = 0;
    for (auto _ : state) {
        if (b.frame % 50 == 0) {
            if (b.view->ended()) b.view->restart();
            b.view->hero->jump(0.2f);
        }
        b.step();
        physicsMs += b.physics.lastStepMs();
    }
    state.counters["physics_ms_per_frame"] = benchmark::Counter(physicsMs / static_cast<double>(b.frame));
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// A frame with every effect of a run going: the trail, the fireflies, two leaf trails flying to
// the meter, the meter's sparks, the three rows of trees, over a laid-out level.
static void BM_EffectsFrame(benchmark::State& state) {
    PlayBench b;
    for (auto _ : state) {
        if (b.frame % 30 == 0) {
            if (b.view->ended()) b.view->restart();
            if (b.frame % 60 == 0) b.view->hero->jump(0.2f);
            for (int i = 0; i < 2; ++i) {
                auto* trail = static_cast<LeafParticles*>(b.view->poolManager->acquire("leaf_trail_effect"));
                trail->resume();
                trail->start(b.view->poolManager.get(), 250.f + 20 * i, 300.f, Screen::LEFT + 42.f, 28.f,
                             [] {});
            }
            b.view->energy->playLostEffect();
        }
        b.step();
    }
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "Config.h"
#include "engine/Canvas.h"
#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/screens/Navigator.h"
#include "game/screens/ShopScene.h"
#include "game/screens/HomeView.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"

using namespace game;

namespace {
// Draws nothing: what is left is the walk of the scene graph, its meshes and its clips.
struct NullCanvas : engine::Canvas {
    long triangles = 0;
    void drawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int indexCount,
                       engine::BlendMode) override {
        triangles += indexCount / 3;
    }
    const engine::Texture* imageTexture(const std::string&) override { return nullptr; }
    const engine::Texture* textTexture(const void*, int, const std::string&,
                                       const engine::TextStyle&) override {
        return nullptr;
    }
};

// The game from its splash to the home screen, on a virtual clock.
struct HomeBench : BenchGame {
    NullCanvas canvas;

    HomeBench() : BenchGame(7) {
        scenes.gotoScene(Navigator::SPLASH);
        steps(8000);  // the splash, the leaf's fall and the intro
    }
    void steps(double ms) {
        for (double until = t + ms; t < until;) step();
    }
    void draw() { rt.stage().draw(canvas, engine::Affine{}, 1.f, engine::Color{}); }
};
}  // namespace

// One frame of the home screen at rest (breathing hero, blinking, fireflies, carousel) and its draw.
static void BM_HomeScreenFrame(benchmark::State& state) {
    HomeBench b;
    for (auto _ : state) {
        b.step();
        b.draw();
    }
    benchmark::DoNotOptimize(b.canvas.triangles);
}
BENCHMARK(BM_HomeScreenFrame);

// One frame of the hero selection while a finger drags the strip to and fro, and its draw
// through the strip's clip.
static void BM_HeroStripDragFrame(benchmark::State& state) {
    HomeBench b;
    b.nav.gotoShop();
    b.steps(1500);
    const float y = 230.f;
    b.rt.postTouch(engine::TouchPhase::Began, 200.f, y);
    b.step();
    long i = 0;
    for (auto _ : state) {
        float x = 200.f + static_cast<float>((i++ % 40) - 20) * 3.f;
        b.rt.postTouch(engine::TouchPhase::Moved, x, y);
        b.step();
        b.draw();
    }
    benchmark::DoNotOptimize(b.canvas.triangles);
}
BENCHMARK(BM_HeroStripDragFrame);

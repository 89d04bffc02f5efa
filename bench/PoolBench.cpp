/*
 * Two timings of the game's view layer: a pool round trip and a frame's update walk. Both build a
 * Runtime and a root group first, use the small Rock view as the moving object, and keep that
 * setup outside the timed loop. Only the loop bodies are measured.
 */
#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "game/core/Display.h"
#include "game/core/Pool.h"

using namespace game;

namespace {
class Rock : public View {
public:
    void onCreate(const Options&) override { view = Display::newRect(nullptr, 0, 0, Props{}); }
    // Stops and hides the rock, since it stays alive for reuse; the resume() in the acquire
    // benchmark is the counterpart of this pause().
    void preRecycle() override {
        pause();
        view->isVisible = false;
    }
    void onUpdate(float dt) override { view->translate(finalSpeed * dt, 0); }
};

Pool::Opts rockPool(ViewGroup* parent, int count) {
    Pool::Opts o;
    o.parent = parent;
    o.count = count;
    o.onCreate = [](ViewGroup* p, int, const std::string& type, const std::string& tag, bool) -> PoolItem {
        Options ro;
        ro.parent = p;
        ro.type = type;
        ro.tag = tag;
        return add<Rock>(ro);
    };
    return o;
}
}  // namespace

// Taking an object out, placing it and giving it back: what the level builder does per object.
static void BM_PoolAcquireRecycle(benchmark::State& state) {
    engine::Runtime rt;
    auto root = create<ViewGroup>();
    // Declared after root, so it is destroyed first, while the parent it points to still exists.
    Pool pool(rockPool(root.get(), 20));
    for (auto _ : state) {
        BasePoolObject* o = pool.acquire();
        o->resume();
        pool.recycle(o);
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_PoolAcquireRecycle);

// One frame's update walk over a tree of 400 views (20 groups of 19 moving views).
static void BM_UpdateWalk400(benchmark::State& state) {
    engine::Runtime rt;
    auto root = create<ViewGroup>();
    for (int g = 0; g < 20; ++g) {
        Options go;
        go.parent = root.get();
        ViewGroup* grp = add<ViewGroup>(go);
        for (int i = 0; i < 19; ++i) {
            Options mo;
            mo.parent = grp;
            add<Rock>(mo);
        }
    }
    // Set once before timing, so the walk has a speed to pass on.
    root->updateSpeed(-120.f);
    for (auto _ : state) {
        root->update(1.f / 60.f);
        benchmark::ClobberMemory();
    }
    // 20 groups plus 20 × 19 = 380 rocks; the root is not counted.
    state.counters["views"] = 400;
}
BENCHMARK(BM_UpdateWalk400);

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "HeadlessGame.h"
#include "engine/sdl/SdlVideo.h"

// The game's frame beside the bare baseline's (BareFrame), each iteration one frame of 1/60 s.
// Every benchmark reports the median of its frames, in microseconds of CPU: "update_cpu_us"
// (this thread, the update alone) or "frame_cpu_us" (the whole process, update and drawing,
// the GL's own threads included). The ratios of the game's to the baseline's are printed at
// the end of the run (BenchMain.cpp); run them interleaved and repeated, as the README says.

namespace {
double cpuUs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

double median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kWarmFrames = 120;
constexpr int kUpdateFrames = 1800;
constexpr int kDrawnFrames = 600;

// A game run whose frames are drawn as a window's would be, at the device's resolution.
struct DrawnGame {
    std::unique_ptr<engine::sdl::SdlVideo> video;
    std::unique_ptr<HeadlessGame> game;
    std::string error;

    explicit DrawnGame(int level) {
        // Video first: texts are measured with the real fonts from the start, as in the game.
        video = engine::sdl::SdlVideo::open(config::displayFor(1080, 1920), true, "bench", error);
        if (video) game = std::make_unique<HeadlessGame>(level, false);
    }
    ~DrawnGame() {
        game.reset();
        video.reset();
        engine::sdl::SdlVideo::quitAll();
    }
    bool frame() {
        game->step();
        return video->drawOffscreen(game->rt.stage(), error);
    }
};
}  // namespace

static void BM_BareUpdate(benchmark::State& state) {
    BareFrame bare;
    for (int i = 0; i < kWarmFrames; ++i) bare.update();
    std::vector<double> us;
    us.reserve(kUpdateFrames);
    for (auto _ : state) {
        double t0 = cpuUs(CLOCK_THREAD_CPUTIME_ID);
        bare.update();
        us.push_back(cpuUs(CLOCK_THREAD_CPUTIME_ID) - t0);
    }
    state.counters["update_cpu_us"] = median(us);
    state.counters["bodies"] = bare.bodyCount();
}
BENCHMARK(BM_BareUpdate)->Iterations(kUpdateFrames)->Unit(benchmark::kMicrosecond);

// The game's update mid-level with a plain jump every 50 frames and a fresh run from the same
// level after each death: the frame ticker, the physics step, delayed calls and tweens. The
// argument is the level: 1 is plain road, 9 has swinging maces, 10 pulled ones, 13 both.
static void BM_PlayUpdate(benchmark::State& state) {
    HeadlessGame g(static_cast<int>(state.range(0)), false);
    for (int i = 0; i < kWarmFrames; ++i) g.frame();
    std::vector<double> us;
    us.reserve(kUpdateFrames);
    for (auto _ : state) {
        g.beforeFrame();
        double t0 = cpuUs(CLOCK_THREAD_CPUTIME_ID);
        g.step();
        us.push_back(cpuUs(CLOCK_THREAD_CPUTIME_ID) - t0);
    }
    state.counters["update_cpu_us"] = median(us);
    state.counters["bodies"] = static_cast<double>(g.physics.bodyCount());
}
BENCHMARK(BM_PlayUpdate)->Arg(1)->Arg(9)->Arg(10)->Arg(13)->Iterations(kUpdateFrames)->Unit(benchmark::kMicrosecond);

static void BM_BareFrame(benchmark::State& state) {
    BareFrame bare;
    std::string error;
    if (!bare.openRenderer("asset/images/sprite.png", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        bare.update();
        bare.draw();
    }
    std::vector<double> us;
    us.reserve(kDrawnFrames);
    for (auto _ : state) {
        double t0 = cpuUs(CLOCK_PROCESS_CPUTIME_ID);
        bare.update();
        bare.draw();
        us.push_back(cpuUs(CLOCK_PROCESS_CPUTIME_ID) - t0);
    }
    state.counters["frame_cpu_us"] = median(us);
}
BENCHMARK(BM_BareFrame)->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A frame of level 1 updated and drawn: the whole screen at 1080 × 1920 on the GL renderer of
// the hidden window, presented and finished.
static void BM_PlayFrame(benchmark::State& state) {
    DrawnGame d(static_cast<int>(state.range(0)));
    if (!d.video) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        d.game->beforeFrame();
        if (!d.frame()) {
            state.SkipWithError(d.error.c_str());
            return;
        }
    }
    std::vector<double> us;
    us.reserve(kDrawnFrames);
    for (auto _ : state) {
        d.game->beforeFrame();
        double t0 = cpuUs(CLOCK_PROCESS_CPUTIME_ID);
        d.frame();
        us.push_back(cpuUs(CLOCK_PROCESS_CPUTIME_ID) - t0);
    }
    state.counters["frame_cpu_us"] = median(us);
}
BENCHMARK(BM_PlayFrame)->Arg(1)->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/Files.h"
#include "engine/sdl/SdlAudio.h"

// What the sound manager's init pays for the music: opening it as a stream against decoding
// the whole file into memory, as every other sound is. The dummy driver needs no sound card.
namespace {
void loadMusic(benchmark::State& state, bool stream) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = engine::sdl::SdlAudio::open(true);
    if (!backend) {
        state.SkipWithError("no audio");
        return;
    }
    const std::string path = engine::Files::resourcePath("asset/sounds/background.mp3");
    for (auto _ : state) {
        int id = stream ? backend->loadStream(path) : backend->load(path);
        if (!id) {
            state.SkipWithError("the music did not load");
            break;
        }
        backend->release(id);
    }
}
}  // namespace

static void BM_MusicOpenAsStream(benchmark::State& state) { loadMusic(state, true); }
static void BM_MusicDecodeWhole(benchmark::State& state) { loadMusic(state, false); }
BENCHMARK(BM_MusicOpenAsStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicDecodeWhole)->Unit(benchmark::kMillisecond);

#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../AllocationCounter.h"
#include "GameRunSupport.h"
#include "app/CommandLine.h"
#include "app/Simulator.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/sdl/SdlVideo.h"
#include "game/core/GameContext.h"
#include "game/run/GameScene.h"
#include "game/run/GameView.h"
#include "game/screens/Navigator.h"

// Presenting hands the frame to the GL driver, whose own allocations (Mesa's, say) are not
// the game's: they are not counted. Everything before it, the game's drawing into SDL's
// command queue included, is.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    alloc_counter::Pause driver;
    real(renderer);
}

namespace {
// With ALLOCATION_BACKTRACE set, each allocation counted prints where it came from.
void printBacktrace(size_t bytes) {
    char line[64];
    int n = std::snprintf(line, sizeof(line), "allocation of %zu bytes:\n", bytes);
    if (write(2, line, static_cast<size_t>(n)) < 0) return;
    void* frames[24];
    backtrace_symbols_fd(frames, backtrace(frames, 24), 2);
}
}  // namespace

// The simulator's own headless run with the autoplayer: from 15 s to 45 s of play every frame
// the game runs, and its drawing at the device's size up to the GL driver, is counted. The
// autoplayer's deciding before each frame is not (it is a player, not the game).
TEST(SteadyPlay, InThirtySecondsOfPlayOnlyTheEventsAllocate) {
    game_run::ScratchDir dir("steady-play");
    const std::string docs = dir.path + "/docs";
    const char* argv[] = {"umbrawood", "--headless", "--autoplay", "--seed", "5", "--seconds", "46",
                          "--device", "360x640", "--documents", docs.c_str()};
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(cl.parse(static_cast<int>(sizeof(argv) / sizeof(argv[0])), argv, error)) << error;
    app::Simulator sim(cl);
    if (std::getenv("ALLOCATION_BACKTRACE")) alloc_counter::onAllocation(printBacktrace);

    constexpr long kFrom = 15 * 60, kTo = 45 * 60;  // frames
    size_t allocations = 0;
    long counted = 0, playing = 0, allocating = 0;
    bool drawn = true;
    sim.frameWatch = [&](double t, bool after) {
        const long frame = std::lround(t * 60.0 / 1000.0);
        const bool window = frame > kFrom && frame <= kTo;
        if (!after) {
            if (window) alloc_counter::arm(true);
            return;
        }
        drawn = sim.video()->drawOffscreen(sim.runtime()->stage(), error) && drawn;
        if (!window) return;
        const size_t n = alloc_counter::disarm();
        allocations += n;
        if (n) ++allocating;
        ++counted;
        auto* scene =
            static_cast<game::GameScene*>(sim.context()->scenes().getScene(game::Navigator::GAME));
        if (scene && scene->gameView && !scene->gameView->ended()) ++playing;
    };
    ASSERT_EQ(sim.run(), 0);
    alloc_counter::onAllocation(nullptr);
    EXPECT_TRUE(drawn) << error;
    EXPECT_EQ(counted, 1800);
    EXPECT_EQ(playing, counted) << "the window is play, not menus";
    // Frames of plain play, the world scrolling and the score counting, allocate nothing; what
    // still does is the play's events (a jump's touch, a leaf caught, a blink, a level's end,
    // a pool that grows), so most frames allocate nothing at all. A source in every frame would
    // make every frame allocate.
    EXPECT_LT(allocating, counted / 4) << allocations << " allocations in " << allocating << " frames";
}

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
#include "game/core/Pool.h"
#include "game/run/GameScene.h"
#include "game/run/GameView.h"
#include "game/ui/ChainPanel.h"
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
// the game runs, the autoplayer's deciding before it, and its drawing at the device's size up
// to the GL driver, is counted.
TEST(SteadyPlay, InThirtySecondsOfPlayNoFrameAllocates) {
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
    long counted = 0, playing = 0, allocating = 0, growing = 0, levelsShown = 0, firstAllocating = -1;
    auto gameView = [&sim]() -> game::GameView* {
        if (!sim.context()) return nullptr;
        auto* scene =
            static_cast<game::GameScene*>(sim.context()->scenes().getScene(game::Navigator::GAME));
        return scene && scene->gameView && scene->gameView->levelPanel ? scene->gameView.get() : nullptr;
    };
    // Objects a pool of the game took from its spares because it ran dry.
    auto grown = [&sim]() -> long { return sim.context() ? sim.context()->pools().grown() : 0; };
    long grownBefore = 0;
    int panelLevel = 0;
    bool drawn = true;
    sim.frameWatch = [&](double t, bool after) {
        const long frame = std::lround(t * 60.0 / 1000.0);
        const bool window = frame > kFrom && frame <= kTo;
        if (!after) {
            grownBefore = grown();
            if (auto* v = gameView()) panelLevel = v->levelPanel->level;
            if (window) alloc_counter::arm(true);
            return;
        }
        drawn = sim.video()->drawOffscreen(sim.runtime()->stage(), error) && drawn;
        if (!window) return;
        const size_t n = alloc_counter::disarm();
        allocations += n;
        if (n && !allocating++) firstAllocating = frame;
        if (grown() != grownBefore) ++growing;
        if (gameView() && gameView()->levelPanel->level != panelLevel) ++levelsShown;
        ++counted;
        if (gameView() && !gameView()->ended()) ++playing;
    };
    ASSERT_EQ(sim.run(), 0);
    alloc_counter::onAllocation(nullptr);
    EXPECT_TRUE(drawn) << error;
    EXPECT_EQ(counted, 1800);
    EXPECT_EQ(playing, counted) << "the window is play, not menus";
    // Frames of play, the world scrolling, jumps, leaves caught and their trails, blinks,
    // touches, pools running dry, a level's end and the next one's name on its panel, allocate
    // nothing.
    EXPECT_GE(levelsShown, 1) << "the window holds a level's end";
    EXPECT_GE(growing, 1) << "the window holds a pool running dry";
    EXPECT_EQ(allocations, 0u) << allocations << " allocations in " << allocating << " frames, the first at frame "
                               << firstAllocating << " (ALLOCATION_BACKTRACE=1 prints where)";
}

// The autoplayer's share of a frame of steady play costs no heap allocation: reading the
// screen, checking a plan and planning again all reuse the room they took in the first seconds.
// And no frame pays for a whole plan: a plan is spread over frames, a slice of model frames in
// each (model frames stand in for time here, as the tests run on a virtual clock).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../AllocationCounter.h"
#include "../TestSupport.h"
#include "autoplay/Autoplayer.h"
#include "game/persist/Preferences.h"
#include "game/run/GameScene.h"
#include "game/run/GameView.h"

namespace {
// A run from a level of the shipped table, played by the autoplayer.
struct AutoplayedLevel : testing_support::GameWorld {
    std::unique_ptr<autoplay::Autoplayer> player;

    explicit AutoplayedLevel(int level) {
        context.globals().testRealLevelMode = true;
        context.globals().testStartLevel = level;
        context.prefs().putValue("tut_shown", true);
        rt.random().seed(3);
        scenes.gotoScene(game::Navigator::GAME);
        autoplay::Autoplayer::Options o;
        o.lingerMs = 0;
        player = std::make_unique<autoplay::Autoplayer>(rt, scenes, o);
    }
    ~AutoplayedLevel() { player.reset(); }
    game::GameView& view() {
        return *static_cast<game::GameScene*>(scenes.getScene(game::Navigator::GAME))->gameView;
    }
    // Frames of play; with count, the allocations made inside the player's part of them.
    size_t play(int frames, bool count) {
        size_t n = 0;
        for (int i = 0; i < frames && !view().ended(); ++i) {
            if (count) alloc_counter::arm();
            player->beforeFrame();
            if (count) n += alloc_counter::disarm();
            frame();
        }
        return n;
    }
};
}  // namespace

TEST(AutoplayAllocation, SteadyPlayAllocatesNothingInThePlayersPartOfAFrame) {
    // Flat road with saws; spiders over gaps and raised rocks; maces of both kinds over
    // sinking stones.
    for (int level : {1, 8, 13}) {
        AutoplayedLevel g(level);
        g.play(60 * 12, false);
        const long plansBefore = g.player->plans();
        EXPECT_EQ(g.play(60 * 20, true), 0u) << "level " << level;
        EXPECT_FALSE(g.view().ended()) << "level " << level;
        // The window held plans, not only checks.
        EXPECT_GT(g.player->plans(), plansBefore + 5) << "level " << level;
    }
}

TEST(AutoplayPacing, NoFrameRunsMoreThanASliceOfPlanningAndACheck) {
    const long most = autoplay::Autoplayer::kPlanSlice + autoplay::Planner::kMostCheckFrames;
    for (int level : {1, 8, 13}) {
        AutoplayedLevel g(level);
        long worst = 0, frames = 0;
        for (int i = 0; i < 60 * 30 && !g.view().ended(); ++i) {
            const long before = g.player->workFrames();
            g.player->beforeFrame();
            worst = std::max(worst, g.player->workFrames() - before);
            g.frame();
            ++frames;
        }
        EXPECT_LE(worst, most) << "level " << level;
        EXPECT_EQ(frames, 60 * 30) << "level " << level << ": the run ended";
        // Plans run to many slices' worth: they were spread, not cut short.
        EXPECT_GT(g.player->modelFrames(), 20L * autoplay::Autoplayer::kPlanSlice) << "level " << level;
        EXPECT_GT(g.player->modelFrames() / std::max(1L, g.player->plans()), autoplay::Autoplayer::kPlanSlice)
            << "level " << level;
    }
}

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRunSupport.h"
#include "engine/PngInfo.h"

namespace {

std::string overlaysScript() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/overlays_tour.script";
}

struct Tour {
    std::vector<nlohmann::json> events;
    // Index of the first event at or after `from` that matches, or -1.
    int find(int from, const std::string& type, const std::string& key, const std::string& value,
             const std::string& scene = "") const {
        for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
            const auto& e = events[static_cast<size_t>(i)];
            if (e.value("type", "") == type && e.value(key, "") == value &&
                (scene.empty() || e.value("scene", "") == scene))
                return i;
        }
        return -1;
    }
    double t(int i) const { return events[static_cast<size_t>(i)]["t"].get<double>(); }
};

}  // namespace

TEST(OverlaysTour, ARunToItsEndVisitsEveryOverlayAndTheTraceShowsEachShowAndHide) {
    game_run::ScratchDir scratch("overlays");
    const std::string& dir = scratch.path;
    game_run::GameRun r =
        game_run::runGame("--headless --seed 7 --seconds 100 --documents " + dir + "/docs --script " +
                          overlaysScript() + " --trace " + dir + "/t.jsonl --screenshot-dir " + dir);
    ASSERT_EQ(r.status, 0) << r.output;
    Tour tour;
    tour.events = game_run::readTrace(dir + "/t.jsonl");
    const std::string help = "game.scene.HelpScene", pause = "game.scene.PauseScene",
                      over = "game.scene.GameOverScene", settings = "game.scene.SettingsScene",
                      about = "game.scene.AboutScene";

    // Each overlay in the order the tour meets it, each shown and later hidden.
    struct Step {
        std::string action, scene;
    };
    const std::vector<Step> steps = {
        {"show", help},  {"hide", help},  {"show", pause},    {"hide", pause},    {"show", over},
        {"hide", over},  {"show", over},  {"hide", over},     {"show", settings}, {"hide", settings},
        {"show", about}, {"hide", about}, {"show", settings}, {"hide", settings},
    };
    std::vector<int> at;
    int from = 0;
    for (const Step& s : steps) {
        int i = tour.find(from, "overlay", "action", s.action, s.scene);
        ASSERT_GE(i, 0) << s.action << " " << s.scene << " after event " << from;
        at.push_back(i);
        from = i + 1;
    }

    // The help continued the run, the pause screen continued it again.
    EXPECT_GE(tour.find(at[0], "run", "event", "continued"), 0);
    const int continuedAfterPause = tour.find(at[2], "run", "event", "continued");
    ASSERT_GE(continuedAfterPause, 0);
    EXPECT_LT(continuedAfterPause, at[4]);

    // The first end scores nothing; the game-over screen hands the best on a second after opening.
    const int firstEnd = tour.find(0, "run", "event", "ended");
    ASSERT_GE(firstEnd, 0);
    EXPECT_FALSE(tour.events[static_cast<size_t>(firstEnd)]["gotHighScore"].get<bool>());
    const int submit = tour.find(at[4], "service", "op", "submitScore");
    ASSERT_GE(submit, 0);
    EXPECT_NEAR(tour.t(submit) - tour.t(at[4]), 1000, 17);

    // Restart from the game-over screen: hidden first, then the new run is prepared.
    const int prepared = tour.find(at[5], "run", "event", "prepared");
    ASSERT_GE(prepared, 0);
    EXPECT_LT(prepared, at[6]);

    // The second end is a new best.
    const int secondEnd = tour.find(firstEnd + 1, "run", "event", "ended");
    ASSERT_GE(secondEnd, 0);
    EXPECT_TRUE(tour.events[static_cast<size_t>(secondEnd)]["gotHighScore"].get<bool>());
    EXPECT_GT(tour.events[static_cast<size_t>(secondEnd)]["score"].get<double>(), 0);

    // The about screen took the settings overlay's place and its back button brought settings back.
    EXPECT_DOUBLE_EQ(tour.t(at[10]), tour.t(at[9]));
    EXPECT_DOUBLE_EQ(tour.t(at[12]), tour.t(at[11]));
    EXPECT_EQ(tour.find(at[9], "overlay", "action", "show"), at[10]) << "nothing else in between";
    // The back key on settings faded it out, then went home.
    const int backKey = tour.find(at[12], "key", "phase", "up");
    ASSERT_GE(backKey, 0);
    EXPECT_NEAR(tour.t(at[13]) - tour.t(backKey), 350, 34);

    // Two games counted, and the second showed the introductory tip, which is remembered.
    std::ifstream prefs(dir + "/docs/bk.a");
    nlohmann::json p = nlohmann::json::parse(prefs);
    EXPECT_EQ(p.value("played_times", 0), 2);
    EXPECT_TRUE(p.value("initialTipShown", false));
    EXPECT_TRUE(p.value("tut_shown", false));

    for (const char* shot :
         {"help", "pause", "gameover", "gameover_best_burst", "gameover_best", "settings", "about"}) {
        int w = 0, h = 0;
        EXPECT_TRUE(engine::pngSize(dir + "/" + shot + ".png", w, h)) << shot;
        EXPECT_EQ(w, 1080) << shot;
    }
}

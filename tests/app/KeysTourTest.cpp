// The whole game by keys alone: the arrows move the ring, Enter presses, Space is the finger and
// Escape is back, from the splash through the first help screen, a run, game over, settings and
// about, and home again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRunSupport.h"
#include "engine/PngInfo.h"

using namespace game_run;

namespace {

std::string tourScript() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/keys_tour.script";
}

// The screens as the player meets them: scenes and overlays shown and closed, the run's changes
// and its jumps, each once in a row.
std::vector<std::string> stepsOf(const std::vector<nlohmann::json>& trace) {
    auto name = [](const nlohmann::json& e) {
        const std::string s = e.value("scene", "");
        return s.substr(s.find_last_of('.') + 1);
    };
    std::vector<std::string> steps;
    for (const auto& e : trace) {
        const std::string type = e.value("type", "");
        std::string step;
        if (type == "scene" && e.value("event", "") == "show" && e.value("phase", "") == "did")
            step = name(e);
        else if (type == "overlay" && e.value("action", "") == "hide")
            step = "closed " + name(e);
        else if (type == "run" && (e.value("event", "") == "continued" || e.value("event", "") == "ended"))
            step = "run " + e.value("event", "");
        else if (type == "hero" && e.value("state", "") == "jump")
            step = "jump";
        if (!step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    }
    return steps;
}

}  // namespace

TEST(KeysTour, SplashToHomeAgainWithoutAMouse) {
    ScratchDir scratch("keys");
    const std::string& dir = scratch.path;
    GameRun r = runGame("--headless --seed 4 --documents " + dir + "/docs --script " + tourScript() +
                        " --trace " + dir + "/t.jsonl --screenshot-dir " + dir);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto trace = readTrace(dir + "/t.jsonl");
    // The help screen's continue sets the run going; Space jumps; the meter runs out; game over's
    // home button; settings, its "?" to about, about's back arrow, and Escape from settings.
    const std::vector<std::string> expected{"SplashScene",
                                            "HomeScene",
                                            "HelpScene",
                                            "GameScene",
                                            "run continued",
                                            "closed HelpScene",
                                            "jump",
                                            "run ended",
                                            "GameOverScene",
                                            "closed GameOverScene",
                                            "HomeScene",
                                            "SettingsScene",
                                            "closed SettingsScene",
                                            "AboutScene",
                                            "closed AboutScene",
                                            "SettingsScene",
                                            "closed SettingsScene"};
    EXPECT_EQ(stepsOf(trace), expected);
    // Every arrow and Enter was taken by the ring; nothing reached the game as a mouse would.
    int arrows = 0;
    for (const auto& e : trace)
        if (e.value("type", "") == "key" && e.value("phase", "") == "down" &&
            (e.value("key", "") == "down" || e.value("key", "") == "left" ||
             e.value("key", "") == "return")) {
            ++arrows;
            EXPECT_TRUE(e.value("handled", false)) << e.dump();
        }
    EXPECT_GT(arrows, 0);
    int w = 0, h = 0;
    for (const char* shot :
         {"focus_home", "focus_help", "focus_gameover", "focus_settings", "focus_about", "home_again"})
        EXPECT_TRUE(engine::pngSize(dir + "/" + shot + ".png", w, h)) << shot;
}

// A screenshot's layers tell which screen each text is on and which screen is the top modal
// one, so a legibility check reads what the player reads and not what a dimmed modal covers.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameRunSupport.h"

namespace {

nlohmann::json layersOf(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The screen index of the first text that reads exactly words, or -2 when there is none.
int screenOf(const nlohmann::json& layers, const std::string& words) {
    for (const nlohmann::json& t : layers["texts"])
        if (t.value("text", "") == words) return t.value("screen", -3);
    return -2;
}

TEST(ScreenLayers, TheExitQuestionIsTheTopModalScreenAndTheHomeScreenLiesUnderIt) {
    game_run::ScratchDir dir("layers");
    ASSERT_FALSE(dir.path.empty());
    {
        std::ofstream script(dir.path + "/s.txt");
        // The home screen takes the back key from about 5.9 s; the question is up 800 ms later.
        script << "6600 screenshot home\n7000 back\n7800 screenshot exit\n8000 quit\n";
    }
    game_run::GameRun r = game_run::runGame("--headless --seed 5 --documents " + dir.path + "/docs --script " +
                                            dir.path + "/s.txt --screenshot-dir " + dir.path +
                                            " --screenshot-layers");
    ASSERT_EQ(r.status, 0) << r.output;

    const nlohmann::json home = layersOf(dir.path + "/home.layers.json");
    ASSERT_FALSE(home.is_discarded());
    const int homeScreen = screenOf(home, "TAP THE HERO TO START");
    ASSERT_GE(homeScreen, 0);
    EXPECT_EQ(home["screens"][homeScreen].value("name", ""), "game.scene.HomeScene");
    // Nothing covers the home screen: no text lies under a modal one.
    for (const nlohmann::json& t : home["texts"]) EXPECT_GE(t.value("screen", -1), home.value("topModal", -1));

    const nlohmann::json exit = layersOf(dir.path + "/exit.layers.json");
    ASSERT_FALSE(exit.is_discarded());
    const int top = exit.value("topModal", -1);
    ASSERT_GE(top, 0);
    EXPECT_TRUE(exit["screens"][top].value("modal", false));
    EXPECT_EQ(screenOf(exit, "Do you want to exit game?"), top);
    EXPECT_EQ(screenOf(exit, "Exit"), top);
    const int under = screenOf(exit, "TAP THE HERO TO START");
    EXPECT_GE(under, 0) << "the home screen's texts are still listed";
    EXPECT_LT(under, top) << "under the question";
}

}  // namespace

/*
 * Plays one scripted headless run of the game binary and then checks what it left in a scratch
 * folder: the trace, the preferences file and the screenshots. Each trace line goes through
 * stepOf, which turns it into a short phrase or an empty string, and the phrases must contain the
 * wanted steps in order, with others allowed in between. The exit status is asserted first,
 * because nothing in the folder is worth reading after a failed run.
 */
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

// Cuts this source file's own path at its last slash, so the script is found beside the test and
// not in the working directory.
std::string tourScript() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/home_tour.script";
}

// One step of the tour as the trace tells it.
std::string stepOf(const nlohmann::json& e) {
    // value() gives the default for a missing key, so an event without a type falls through to the
    // empty string, which the caller drops.
    const std::string type = e.value("type", "");
    // Counting the "will" phase alone keeps the other phases of the same show from adding a second
    // step.
    if (type == "scene" && e.value("event", "") == "show" && e.value("phase", "") == "will")
        return "show " + e.value("scene", "");
    if (type == "overlay") return "overlay " + e.value("action", "") + " " + e.value("scene", "");
    if (type == "shop") return "chosen " + e.value("name", "");
    if (type == "save" && e.value("what", "") == "preferences") return "saved";
    // The release stands for the whole press, so one press makes one step. The key's name is not
    // looked at: whichever key was released reads as "back".
    if (type == "key" && e.value("phase", "") == "up")
        return std::string("back ") + (e.value("handled", false) ? "taken" : "not taken");
    // The index is added when the event has one: action "dismiss" with index 2 gives "alert
    // dismiss 2", while a show without an index gives "alert show".
    if (type == "alert")
        return "alert " + e.value("action", "") +
               (e.contains("index") ? " " + std::to_string(e["index"].get<int>()) : "");
    if (type == "analytics" && e.value("hit", "") == "screen") return "screen " + e.value("name", "");
    if (type == "run") return "run " + e.value("event", "");
    return "";
}

}  // namespace

TEST(HomeTour, SplashHomeHeroSelectionBackHomeExitQuestionThenARun) {
    game_run::ScratchDir scratch("tour");
    const std::string& dir = scratch.path;
    {
        // The block closes the stream, so the preferences are complete on disk before the game
        // starts.
        std::ofstream prefs(dir + "/bk.a");
        prefs << R"({"tut_shown": true})";  // no help over the run, so the zoom is in plain view
    }
    game_run::GameRun r =
        game_run::runGame("--headless --seed 3 --documents " + dir + " --script " + tourScript() +
                          " --trace " + dir + "/t.jsonl --screenshot-dir " + dir);
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<std::string> steps;
    std::vector<std::string> shots;
    std::ifstream in(dir + "/t.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        // A failed screenshot is left out here and so shows up below as a missing name.
        if (e.value("type", "") == "screenshot" && e.value("ok", false)) shots.push_back(e.value("name", ""));
        std::string s = stepOf(e);
        // Repeats in a row collapse into one step, but the same step may return later, as "screen
        // Home Scene" does after the shop closes.
        if (!s.empty() && (steps.empty() || steps.back() != s)) steps.push_back(s);
    }
    const std::vector<std::string> wanted = {"show game.scene.SplashScene",
                                             "show game.scene.HomeScene",
                                             "screen Home Scene",
                                             "overlay show game.scene.ShopScene",
                                             "screen Shop Scene",
                                             "chosen Mongoo",
                                             "saved",
                                             "overlay hide game.scene.ShopScene",
                                             "screen Home Scene",
                                             "alert show",
                                             "back taken",
                                             "alert dismiss 2",
                                             "show game.scene.GameScene",
                                             "run prepared",
                                             "screen Game Scene",
                                             "run started"};
    // next is the index of the wanted step being waited for, and other steps leave it alone:
    // splash, something else, home takes it 0, 1, 1, 2. If the tour falls short, wanted[next] is
    // the first step not found in its place.
    size_t next = 0;
    for (const std::string& s : steps)
        if (next < wanted.size() && s == wanted[next]) ++next;
    std::string all;
    for (const std::string& s : steps) all += "\n  " + s;
    EXPECT_EQ(next, wanted.size()) << "missing \"" << (next < wanted.size() ? wanted[next] : "") << "\" in"
                                   << all;

    // The preference the run read, in the file.
    std::ifstream prefs(dir + "/bk.a");
    nlohmann::json saved = nlohmann::json::parse(prefs, nullptr, false);
    EXPECT_EQ(saved.value("playing_hero", ""), "com.quillory.marrowglen.nonconsume.hero_08");

    // Unlike the steps, the screenshots must match exactly, with no extra, missing or reordered
    // name.
    EXPECT_EQ(shots, (std::vector<std::string>{"home", "heroes", "exit_question", "zoom_half", "game"}));
    for (const std::string& s : shots) {
        int w = 0, h = 0;
        EXPECT_TRUE(engine::pngSize(dir + "/" + s + ".png", w, h)) << s;
        EXPECT_EQ(w, 1080) << s;
        EXPECT_EQ(h, 1920) << s;
    }
}

/*
 * Runs the built game as a separate process and judges it from outside, by its exit status,
 * printed output, screenshots and JSON trace. Most tests make a scratch folder, write a script of
 * timed input where one is needed, run the game headless and then search the trace for events.
 * Times in scripts and traces are milliseconds, while --seconds limits the length of a run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameRunSupport.h"
#include "engine/PngInfo.h"

namespace {
using game_run::GameRun;
using game_run::readTrace;
using game_run::runGame;

// Answers the first matching event, or null. The pointer leads into t, so t must outlive it
// unchanged. A missing scene, event or phase counts as empty, so an empty phase finds events that
// carry none; type is read directly and must be present.
const nlohmann::json* find(const std::vector<nlohmann::json>& t, const std::string& type,
                           const std::string& scene, const std::string& event, const std::string& phase) {
    for (const auto& e : t)
        if (e["type"] == type && e.value("scene", "") == scene && e.value("event", "") == event &&
            e.value("phase", "") == phase)
            return &e;
    return nullptr;
}

// A player who has seen the help (bk.a) and a script (s.txt) that starts a run from the home
// screen and jumps the given number of times, one a little under a second.
void writeJumpingRun(const std::string& dir, int jumps) {
    // The preferences are found only if dir is also the run's --documents folder, as it is for
    // both callers.
    std::ofstream prefs(dir + "/bk.a");
    prefs << R"({"tut_shown": true})";
    std::ofstream s(dir + "/s.txt");
    // Each press is held for 180 ms. Ten jumps run from 8500 to the last release at 8500 + 9 × 900
    // + 180 = 16780; eight end at 14980. A caller's --seconds has to cover that.
    s << "6500 tap 160 304.5\n";  // the home screen's hero, once its intro is over
    for (int i = 0; i < jumps; ++i)
        s << 8500 + i * 900 << " press 100 300\n" << 8680 + i * 900 << " release 100 300\n";
}

}  // namespace

TEST(EndToEnd, HeadlessRunShowsTheSplashThenFadesHome) {
    game_run::ScratchDir scratch("e2e");
    const std::string& dir = scratch.path;
    GameRun r =
        runGame("--headless --seconds 4 --seed 3 --documents " + dir + "/docs --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    auto t = readTrace(dir + "/t.jsonl");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front()["type"], "system");
    const nlohmann::json* start = nullptr;
    for (const auto& e : t)
        if (e["type"] == "start") start = &e;
    // The checks below dereference start, so a missing event must end the test here.
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["contentWidth"], 320);
    EXPECT_EQ((*start)["contentHeight"], 569);
    EXPECT_EQ((*start)["seed"], 3);
    EXPECT_EQ((*start)["platform"], "Android");
    const auto* splashDid = find(t, "scene", "game.scene.SplashScene", "show", "did");
    const auto* homeWill = find(t, "scene", "game.scene.HomeScene", "show", "will");
    const auto* homeDid = find(t, "scene", "game.scene.HomeScene", "show", "did");
    ASSERT_TRUE(splashDid && homeWill && homeDid);
    double from = (*splashDid)["t"];
    // The splash stays for 2500 ms and the fade takes 300. The margin of 17 is one frame at 60
    // fps, because events fall on frame boundaries.
    EXPECT_NEAR((*homeWill)["t"].get<double>() - from, 2500, 17);
    EXPECT_NEAR((*homeDid)["t"].get<double>() - (*homeWill)["t"].get<double>(), 300, 17);
    EXPECT_TRUE(find(t, "scene", "game.scene.SplashScene", "destroy", ""));
}

TEST(EndToEnd, ABinaryWithoutItsAssetsSaysSoAndStops) {
    // A copy of the binary far from the source tree, started where there is no asset/ either.
    game_run::ScratchDir scratch("e2e-noasset");
    const std::string& dir = scratch.path;
    GameRun copy = game_run::runCommand("cp " + std::string(UMBRAWOOD_BINARY) + " " + dir + "/umbrawood");
    ASSERT_EQ(copy.status, 0) << copy.output;
    // The timeout keeps a copy that fails to stop from hanging the suite; it would then exit with
    // 124 rather than the expected 1.
    GameRun r = game_run::runCommand("cd " + dir + " && timeout 60 ./umbrawood --headless --seconds 5 --documents " +
                                     dir + "/docs");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot find the game's assets"), std::string::npos) << r.output;
}

TEST(EndToEnd, ScriptDrivesKeysAndScreenshotsAndTheTraceRecordsThem) {
    game_run::ScratchDir scratch("e2e");
    const std::string& dir = scratch.path;
    {
        // The inner block closes the stream, so the whole script is on disk before the game
        // starts.
        std::ofstream s(dir + "/s.txt");
        s << "1000 screenshot splash\n3200 back\n3300 screenshot alert\n3500 suspend\n4500 resume\n5000 "
             "quit\n";
    }
    // The script's quit at 5000 ends this run; the 20 seconds are only an upper limit.
    GameRun r = runGame("--headless --device 360x640 --seconds 20 --documents " + dir + "/docs --script " +
                        dir + "/s.txt --screenshot-dir " + dir + " --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::pngSize(dir + "/splash.png", w, h));
    // The picture has the size of the device, 360x640, not that of the 320x569 content area.
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    EXPECT_TRUE(engine::pngSize(dir + "/alert.png", w, h));
    auto t = readTrace(dir + "/t.jsonl");
    bool key = false, timing = false;
    double last = 0;
    for (const auto& e : t) {
        if (e["type"] == "key" && e["key"] == "back" && e["phase"] == "up") key = e["handled"].get<bool>();
        if (e["type"] == "analytics" && e["hit"] == "timing") {
            timing = true;
            EXPECT_EQ(e["name"], "Play time");
            // The play time matches the moment of the suspend at 3500. Each timing hit in the
            // trace is held to this value, so a second one with another time would fail too.
            EXPECT_NEAR(e["value"].get<double>(), 3500, 17);
        }
        last = e["t"];
    }
    EXPECT_TRUE(key) << "the home scene takes the back key";
    EXPECT_TRUE(timing);
    // The runtime's clock held while the app was suspended.
    EXPECT_LT(last, 4100);
}

TEST(EndToEnd, BadInputExitsWithStatusTwoAndAClearMessage) {
    game_run::ScratchDir scratch("e2e");
    const std::string& dir = scratch.path;
    {
        std::ofstream s(dir + "/bad.txt");
        // The first line is valid and the second is not, so the message has to name the offending
        // line, counted from 1.
        s << "100 tap 10 10\n200 fly away\n";
    }
    GameRun a = runGame("--headless --bogus");
    EXPECT_EQ(a.status, 2);
    EXPECT_NE(a.output.find("unknown option --bogus"), std::string::npos) << a.output;
    GameRun b = runGame("--headless --script " + dir + "/bad.txt");
    EXPECT_EQ(b.status, 2);
    EXPECT_NE(b.output.find("line 2"), std::string::npos) << b.output;
    GameRun c = runGame("--version");
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.output.find("v1.1"), std::string::npos);
    GameRun d = runGame("--help");
    EXPECT_EQ(d.status, 0);
    EXPECT_NE(d.output.find("--screenshot-dir"), std::string::npos);
}

TEST(EndToEnd, AndroidSystemBarsFollowTheOSVersionAndOtherPlatformsLeaveThem) {
    struct Case {
        const char* args;
        const char* mode;  // empty: no request at all
    } cases[] = {{"--os-version 4.4", "immersiveSticky"},
                 {"--os-version 4.4.4", "immersiveSticky"},
                 {"--os-version 4.3.1", "lowProfile"},
                 {"--platform 'iPhone OS' --os-version 10.3 --store apple", ""}};
    for (const Case& c : cases) {
        game_run::ScratchDir scratch("e2e");
        const std::string& dir = scratch.path;
        // A tenth of a second is about six frames, so the request must come right at start-up.
        GameRun r = runGame(std::string("--headless --seconds 0.1 ") + c.args + " --documents " + dir +
                            " --trace " + dir + "/t.jsonl");
        ASSERT_EQ(r.status, 0) << r.output;
        // Stays empty when the trace holds no request, which is what the iPhone case expects. With
        // several requests the last one counts.
        std::string mode;
        for (const auto& e : readTrace(dir + "/t.jsonl"))
            if (e["type"] == "system" && e["action"] == "androidSystemUiVisibility") mode = e["mode"];
        EXPECT_EQ(mode, c.mode) << c.args;
    }
}

TEST(EndToEnd, TheDebugLogIsSilentUnlessAskedFor) {
    game_run::ScratchDir scratch("e2e");
    const std::string& dir = scratch.path;
    // Start-up describes the device on the debug log; without --debug nothing reaches it.
    auto logLines = [&](const std::string& extra) {
        GameRun r = runGame("--headless --seconds 3 " + extra + " --documents " + dir + " --trace " + dir +
                            "/t.jsonl");
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda answers an int.
        EXPECT_EQ(r.status, 0) << r.output;
        // Entries that carry a level are left out of the count, so they may appear even without
        // --debug.
        int n = 0;
        for (const auto& e : readTrace(dir + "/t.jsonl"))
            if (e["type"] == "log" && !e.contains("level")) ++n;
        return n;
    };
    EXPECT_EQ(logLines(""), 0);
    EXPECT_GT(logLines("--debug"), 0);
}

TEST(EndToEnd, ScriptedTapsPlayLevelZeroIntoLevelOne) {
    game_run::ScratchDir scratch("e2e");
    const std::string& dir = scratch.path;
    // The last of the ten jumps is released at 16780, inside the 18 seconds of the run.
    writeJumpingRun(dir, 10);
    GameRun r = runGame("--headless --seed 3 --seconds 18 --documents " + dir + " --script " + dir +
                        "/s.txt --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    int jumps = 0, landings = 0;
    bool started = false, level1 = false, passed0 = false;
    for (const auto& e : readTrace(dir + "/t.jsonl")) {
        if (e["type"] == "hero" && e["state"] == "jump") ++jumps;
        if (e["type"] == "hero" && e["state"] == "idle") ++landings;
        if (e["type"] == "run" && e["event"] == "started") started = true;
        if (e["type"] == "level" && e["event"] == "laid_out" && e["level"] == 1) level1 = true;
        if (e["type"] == "level" && e["event"] == "passed" && e["level"] == 0) passed0 = true;
    }
    EXPECT_TRUE(started);
    // Ten presses are scripted, but the bounds ask for far fewer jumps and landings, so the test
    // does not depend on each press becoming a jump.
    EXPECT_GE(jumps, 3);
    EXPECT_GE(landings, 2) << "the hero lands on the rocks it jumps to";
    EXPECT_TRUE(level1);
    EXPECT_TRUE(passed0) << "the world scrolled the start stretch away";
}

TEST(EndToEnd, ARunFromTheHomeScreenToTheGameOverScreen) {
    game_run::ScratchDir scratch("e2e");
    const std::string& dir = scratch.path;
    writeJumpingRun(dir, 8);
    // Input ends at 14980, which leaves about 45 seconds for the run to end by itself and the game
    // over screen to open.
    GameRun r = runGame("--headless --seed 3 --seconds 60 --documents " + dir + " --script " + dir +
                        "/s.txt --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    // The road of a run, in order.
    std::vector<std::string> wanted = {"scene:game.scene.GameScene:show",
                                       "run:prepared",
                                       "hero:jump",
                                       "level:laid_out:1",
                                       "save:insertScore",
                                       "run:ended",
                                       "overlay:game.scene.GameOverScene"};
    // Index of the next step awaited. Events between the steps are skipped, and a step seen before
    // its turn does not count: a hero:jump ahead of run:prepared is passed over.
    size_t next = 0;
    for (const auto& e : readTrace(dir + "/t.jsonl")) {
        // Must come before the comparison below, which would otherwise read past the end of wanted
        // once the last step is found.
        if (next == wanted.size()) break;
        // Builds the same form as the entries of wanted: level 1 being laid out gives
        // level:laid_out:1. A type without a branch keeps just its name and colon, which matches
        // no entry.
        std::string key = e["type"].get<std::string>() + ":";
        if (e["type"] == "scene")
            key += e["scene"].get<std::string>() + ":" + e["event"].get<std::string>();
        else if (e["type"] == "run")
            key += e["event"].get<std::string>();
        else if (e["type"] == "hero")
            key += e["state"].get<std::string>();
        else if (e["type"] == "level")
            key += e["event"].get<std::string>() + ":" + std::to_string(e["level"].get<int>());
        else if (e["type"] == "save")
            key += e["what"].get<std::string>();
        else if (e["type"] == "overlay")
            key += e["scene"].get<std::string>();
        if (key == wanted[next]) ++next;
    }
    EXPECT_EQ(next, wanted.size()) << "stopped before " << (next < wanted.size() ? wanted[next] : "");
}

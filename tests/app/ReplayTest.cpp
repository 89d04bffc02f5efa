#include "app/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameRunSupport.h"
#include "app/CommandLine.h"
#include "app/FramePacer.h"

namespace {

using app::FramePacer;
using app::Replay;
using game_run::GameRun;
using game_run::readTrace;
using game_run::runCommand;
using game_run::runGame;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The hero, level and run events of a trace, with their times: what a replay must repeat.
std::vector<std::string> playEvents(const std::string& tracePath) {
    std::vector<std::string> out;
    for (const auto& e : readTrace(tracePath)) {
        const std::string type = e.value("type", "");
        if (type == "hero" || type == "level" || type == "run") out.push_back(e.dump());
    }
    return out;
}

// A file's text with its checksum line made right again, as a forger would.
std::string resummed(std::string text) {
    const size_t at = text.rfind("checksum ");
    text.erase(at);
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, Replay::checksum(text));
    return text + "checksum " + hex + "\n";
}

std::string replaceLine(const std::string& text, const std::string& prefix, const std::string& with) {
    const size_t at = text.find("\n" + prefix);
    if (at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + with + text.substr(end);
}

TEST(FramePacer, OwesOneStepPerFrameOfClockAndNeverLosesOrRepeatsOne) {
    FramePacer p(1000.0 / 60, 4);
    p.start(1000.0);
    // The first step is owed at once, so the first frame shows without waiting one; the next
    // falls due a frame later.
    EXPECT_EQ(p.due(1000.0), 1);
    EXPECT_EQ(p.due(1000.0 + 1000.0 / 60 - 0.01), 0);
    EXPECT_NEAR(p.nextDueMs(), 1000.0 + 1000.0 / 60, 1e-6);
    long total = 1;
    // Uneven turns of the loop (a display at its own rate) still add up to the clock's steps.
    const double turns[] = {5.0, 11.0, 16.7, 3.0, 40.0, 0.2, 33.3, 17.0, 16.0, 18.0};
    double now = 1000.0;
    for (double dt : turns) {
        now += dt;
        total += p.due(now);
    }
    EXPECT_EQ(total, static_cast<long>((now - 1000.0) / (1000.0 / 60)) + 1);
    EXPECT_EQ(total, p.steps());
    // A stall owes at most the cap; the rest is dropped, and the clock is followed from there.
    now += 2000.0;
    EXPECT_EQ(p.due(now), 4);
    EXPECT_EQ(p.due(now), 0);
    EXPECT_EQ(p.due(now + 1000.0 / 60), 1);
    // Held, nothing is owed however long it lasts; the step after is due a frame later.
    now += 1000.0 / 60;
    p.hold(now + 500.0);
    EXPECT_EQ(p.due(now + 500.0), 0);
    EXPECT_NEAR(p.nextDueMs(), now + 500.0 + 1000.0 / 60, 1e-6);
}

TEST(Replay, WritesAndReadsBackEveryField) {
    app::CommandLine cl;
    const char* argv[] = {"umbrawood", "--device", "1536x2048", "--platform", "iPhone OS", "--store", "apple",
                          "--test-mode", "--start-level", "7", "--login", "fail,success", "--service-reply-ms",
                          "never", "--facebook-dialog", "cancel", "--network", "offline", "--fps", "30"};
    std::string error;
    ASSERT_TRUE(cl.parse(static_cast<int>(std::size(argv)), argv, error)) << error;
    Replay r = Replay::fromCommandLine(cl, 42);
    r.files.push_back({"bk.a", "{\"a\": \"line\\nbreak\"}\n"});
    engine::InputEvent touch;
    touch.phase = engine::TouchPhase::Moved;
    touch.x = 160.12345f;
    touch.y = -0.000123f;
    touch.id = 101;
    engine::InputEvent key;
    key.kind = engine::InputEvent::Kind::Key;
    key.key = "left shift";
    key.keyPhase = engine::KeyPhase::Up;
    engine::InputEvent suspend;
    suspend.kind = engine::InputEvent::Kind::Suspend;
    r.inputs = {{3, touch}, {3, key}, {9, suspend}};
    r.checks = {{4, 0xdeadbeef}, {10, 7}};
    r.runs = {{10, "dead", 1234, 3}};
    r.endFrame = 12;
    r.gameMs = 1000.0 / 3;

    Replay back;
    ASSERT_EQ(Replay::read(r.write(), back, error), Replay::Problem::None) << error;
    EXPECT_EQ(back.version, r.version);
    EXPECT_EQ(back.seed, 42u);
    EXPECT_EQ(back.fps, 30);
    EXPECT_EQ(back.deviceWidth, 1536);
    EXPECT_EQ(back.platform, "iPhone OS");
    EXPECT_EQ(back.store, "apple");
    EXPECT_EQ(back.mode, "test");
    EXPECT_EQ(back.startLevel, 7);
    EXPECT_EQ(back.network, "offline");
    EXPECT_EQ(back.login, "fail,success");
    EXPECT_EQ(back.serviceReplyMs, "never");
    EXPECT_EQ(back.facebookDialog, "cancel");
    ASSERT_EQ(back.files.size(), 1u);
    EXPECT_EQ(back.files[0].content, r.files[0].content);
    ASSERT_EQ(back.inputs.size(), 3u);
    EXPECT_EQ(back.inputs[0].event.x, touch.x);  // exactly: a replay feeds the same floats
    EXPECT_EQ(back.inputs[0].event.y, touch.y);
    EXPECT_EQ(back.inputs[0].event.id, 101);
    EXPECT_EQ(back.inputs[0].event.phase, engine::TouchPhase::Moved);
    EXPECT_EQ(back.inputs[1].event.key, "left shift");
    EXPECT_EQ(back.inputs[2].event.kind, engine::InputEvent::Kind::Suspend);
    EXPECT_EQ(back.checks, r.checks);
    EXPECT_EQ(back.runs, r.runs);
    EXPECT_EQ(back.endFrame, 12);
    EXPECT_EQ(back.gameMs, r.gameMs);

    // The settings come back onto a command line as they were.
    app::CommandLine again;
    back.applyTo(again);
    EXPECT_EQ(again.fps, 30);
    EXPECT_TRUE(again.testMode);
    EXPECT_EQ(again.startLevel.value_or(0), 7);
    EXPECT_TRUE(again.serviceReplyNever);
    EXPECT_EQ(again.network, "offline");
    EXPECT_EQ(again.login.size(), 2u);
}

// A noisy autoplayer's runs, played in a window on the real clock and recorded, then each
// played again headless from its file alone: the same run, event for event.
TEST(Replay, WindowRunsReplayHeadlessToTheSameRun) {
    game_run::ScratchDir scratch("replay-window");
    const std::string& dir = scratch.path;
    ASSERT_FALSE(dir.empty());
    constexpr int kRuns = 20;
    // A batch at a time in parallel; each run is a few seconds of play after the menus.
    for (int batch = 0; batch < kRuns; batch += 10) {
        std::string cmd;
        for (int i = batch; i < batch + 10; ++i) {
            const std::string n = std::to_string(i);
            const std::string skill = std::to_string(0.1 + 0.04 * (i % 10));
            cmd += std::string(UMBRAWOOD_BINARY) + " --autoplay --autoplay-skill " + skill + " --seed " +
                   std::to_string(i + 1) + " --seconds 26 --network online --device 360x640 --documents " + dir +
                   "/docs" + n + " --record " + dir + "/w" + n + ".replay --trace " + dir + "/w" + n +
                   ".jsonl > " + dir + "/w" + n + ".out 2>&1 & ";
        }
        GameRun r = runCommand(cmd + "wait");
        ASSERT_EQ(r.status, 0) << r.output;
    }
    int deaths = 0;
    for (int i = 0; i < kRuns; ++i) {
        const std::string n = std::to_string(i);
        const std::string file = dir + "/w" + n + ".replay";
        const std::string text = readAll(file);
        ASSERT_FALSE(text.empty()) << readAll(dir + "/w" + n + ".out");
        const bool died = text.find("\nrun ") != std::string::npos;
        deaths += died;
        // The window kept its own copy in the documents folder too, and the best score's.
        std::string kept = runCommand("ls " + dir + "/docs" + n + "/replays | head -1").output;
        if (!kept.empty()) kept.pop_back();
        EXPECT_EQ(readAll(dir + "/docs" + n + "/replays/" + kept), text) << kept;
        EXPECT_EQ(runCommand("test -f " + dir + "/docs" + n + "/replays/best.replay").status == 0, died);

        GameRun replay = runGame("--headless --replay " + file + " --trace " + dir + "/h" + n + ".jsonl");
        EXPECT_EQ(replay.status, 0) << replay.output;
        EXPECT_NE(replay.output.find("replay: verified"), std::string::npos) << replay.output;
        const auto window = playEvents(dir + "/w" + n + ".jsonl");
        const auto headless = playEvents(dir + "/h" + n + ".jsonl");
        EXPECT_GT(window.size(), 10u) << "run " << n << " hardly played";
        EXPECT_EQ(window, headless) << "run " << n;
    }
    // Noisy hands at these skills die early in some of these runs; their outcomes were checked.
    EXPECT_GT(deaths, 0);
}

// A run recorded headless, watched in a window: the window plays it to the same outcome.
TEST(Replay, HeadlessRecordingWatchedInAWindowEndsTheSame) {
    game_run::ScratchDir scratch("replay-watch");
    const std::string& dir = scratch.path;
    // Beginner's hands die within seconds on most seeds; the first that does is taken.
    for (int seed = 1; seed <= 12 && readAll(dir + "/a.replay").find("\nrun ") == std::string::npos; ++seed) {
        GameRun rec = runGame("--headless --autoplay --autoplay-skill 0.1 --seed " + std::to_string(seed) +
                              " --seconds 40 --documents " + dir + "/docs" + std::to_string(seed) + " --record " + dir +
                              "/a.replay --trace " + dir + "/a.jsonl");
        ASSERT_EQ(rec.status, 0) << rec.output;
    }
    ASSERT_NE(readAll(dir + "/a.replay").find("\nrun "), std::string::npos) << "a run should end in a death";
    GameRun watch = runGame("--replay " + dir + "/a.replay --device 360x640 --trace " + dir + "/b.jsonl");
    EXPECT_EQ(watch.status, 0) << watch.output;
    EXPECT_NE(watch.output.find("replay: verified: score"), std::string::npos) << watch.output;
    EXPECT_EQ(playEvents(dir + "/a.jsonl"), playEvents(dir + "/b.jsonl"));
}

// A session driven by the keyboard: the focus ring turns keys into touches, which the
// recording must not hold as well, or the replay presses every button twice.
TEST(Replay, AKeyboardSessionReplaysToTheSameRun) {
    game_run::ScratchDir scratch("replay-keys");
    const std::string& dir = scratch.path;
    const std::string here = __FILE__;
    const std::string script = here.substr(0, here.find_last_of('/')) + "/keys_tour.script";
    GameRun rec = runGame("--headless --seed 4 --documents " + dir + "/docs --script " + script +
                          " --screenshot-dir " + dir + " --record " + dir + "/keys.replay --trace " + dir + "/a.jsonl");
    ASSERT_EQ(rec.status, 0) << rec.output;
    const std::string recorded = readAll(dir + "/keys.replay");
    ASSERT_NE(recorded.find(" key down return\n"), std::string::npos) << "the tour presses buttons by key";
    GameRun replay = runGame("--headless --replay " + dir + "/keys.replay --screenshot-dir " + dir + " --trace " + dir +
                             "/b.jsonl");
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("replay: verified"), std::string::npos) << replay.output;
    EXPECT_EQ(playEvents(dir + "/a.jsonl"), playEvents(dir + "/b.jsonl"));
}

#ifdef UMBRAWOOD_VERIFY_TOOL
GameRun verify(const std::string& files) { return runCommand(std::string(UMBRAWOOD_VERIFY_TOOL) + " " + files); }

class ReplayVerify : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new game_run::ScratchDir("replay-verify");
        // A short noisy run that dies: a score to claim. Beginner's hands die within seconds
        // on most seeds; the first that does is taken.
        for (int seed = 1; seed <= 12 && good_.find("\nrun ") == std::string::npos; ++seed) {
            const std::string dir = scratch_->path + "/docs" + std::to_string(seed);
            GameRun r = runGame("--headless --autoplay --autoplay-skill 0.1 --seed " + std::to_string(seed) +
                                " --seconds 40 --documents " + dir + " --record " + scratch_->path + "/good.replay");
            ASSERT_EQ(r.status, 0) << r.output;
            good_ = readAll(scratch_->path + "/good.replay");
        }
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = scratch_->path + "/" + name;
        writeAll(path, text);
        return path;
    }
    static game_run::ScratchDir* scratch_;
    static std::string good_;
};
game_run::ScratchDir* ReplayVerify::scratch_ = nullptr;
std::string ReplayVerify::good_;

TEST_F(ReplayVerify, AGenuineReplayIsVerifiedWithItsScoreLevelsAndTime) {
    ASSERT_NE(good_.find("\nrun "), std::string::npos);
    Replay r;
    std::string error;
    ASSERT_EQ(Replay::read(good_, r, error), Replay::Problem::None) << error;
    GameRun v = verify(file("genuine.replay", good_));
    EXPECT_EQ(v.status, 0) << v.output;
    char expected[160];
    std::snprintf(expected, sizeof expected, "genuine.replay: verified: score %ld, %d levels, %s, 1 run, %.1f s of game",
                  r.runs[0].score, r.runs[0].levels, r.runs[0].cause.c_str(), r.gameMs / 1000.0);
    EXPECT_NE(v.output.find(expected), std::string::npos) << v.output << "\nwanted: " << expected;
}

TEST_F(ReplayVerify, AnEditedScoreIsRejected) {
    Replay r;
    std::string error;
    ASSERT_EQ(Replay::read(good_, r, error), Replay::Problem::None) << error;
    const Replay::Run& run = r.runs.at(0);
    const std::string edited = replaceLine(good_, "run ", "run " + std::to_string(run.frame) + " " + run.cause + " " +
                                                             std::to_string(run.score * 10) + " " + std::to_string(run.levels));
    ASSERT_NE(edited, good_);
    // Edited by hand, the checksum gives it away at once.
    GameRun plain = verify(file("edited.replay", edited));
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.output.find("edited.replay: rejected: damaged or edited: the checksum does not match"),
              std::string::npos)
        << plain.output;
    // With the checksum forged too, playing the inputs again shows the score is not theirs.
    GameRun forged = verify(file("forged.replay", resummed(edited)));
    EXPECT_EQ(forged.status, 1);
    EXPECT_NE(forged.output.find("forged.replay: not verified: the runs part at frame " + std::to_string(run.frame)),
              std::string::npos)
        << forged.output;
    EXPECT_NE(forged.output.find("the file claims score " + std::to_string(run.score * 10)), std::string::npos)
        << forged.output;
}

TEST_F(ReplayVerify, DamagedFilesAreEachRejectedWithTheirReason) {
    // Two inputs swapped (the checksum forged), so their frames run backwards.
    std::string swapped = good_;
    {
        const size_t a = swapped.find("\ninput ") + 1, aEnd = swapped.find('\n', a) + 1;
        const size_t b = swapped.find("\ninput ", aEnd - 1) + 1, bEnd = swapped.find('\n', b) + 1;
        const std::string first = swapped.substr(a, aEnd - a), second = swapped.substr(b, bEnd - b);
        ASSERT_NE(first, second);
        swapped = swapped.substr(0, a) + second + swapped.substr(aEnd, b - aEnd) + first + swapped.substr(bEnd);
    }
    // A jump held two frames longer, still in order: the runs part.
    std::string shifted = good_;
    {
        std::vector<size_t> releases;
        for (size_t at = shifted.find("\ninput "); at != std::string::npos; at = shifted.find("\ninput ", at + 1))
            if (shifted.compare(shifted.find(' ', at + 7), 13, " touch ended ") == 0) releases.push_back(at + 7);
        ASSERT_GE(releases.size(), 3u);
        const size_t a = releases[releases.size() * 2 / 3];
        const size_t sp = shifted.find(' ', a);
        shifted = shifted.substr(0, a) + std::to_string(std::stol(shifted.substr(a, sp - a)) + 2) + shifted.substr(sp);
    }
    // A touch no screen has, which a float would hold only as infinity.
    std::string offscreen = good_;
    {
        const size_t at = offscreen.find(" touch began ");
        ASSERT_NE(at, std::string::npos);
        const size_t x = at + 13, sp = offscreen.find(' ', x);
        offscreen = offscreen.substr(0, x) + "1e300" + offscreen.substr(sp);
    }
    struct Case {
        const char* name;
        std::string text;
        int status;
        const char* message;
    } cases[] = {
        {"truncated", good_.substr(0, good_.size() / 2), 1, "rejected: truncated: the file does not end with its checksum line"},
        {"empty", "", 1, "rejected: not a replay: it does not start with \"umbrawood-replay\""},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(3000, '\xff'), 1,
         "rejected: not a replay: it does not start with \"umbrawood-replay\""},
        {"reordered", resummed(swapped), 1, "the inputs are out of order"},
        {"shifted", resummed(shifted), 1, "not verified: the runs part at frame"},
        {"othergame", resummed(replaceLine(good_, "version ", "version v0.9")), 2,
         "other version: recorded by version v0.9; this is v"},
        {"otherformat", "umbrawood-replay 2\nwhatever comes next\n", 2,
         "other version: replay format 2; this game reads format 1"},
        {"badline", resummed(replaceLine(good_, "fps ", "fps sixty")), 1, "rejected: line 4: bad fps \"sixty\""},
        {"offscreen", resummed(offscreen), 1, "is off any screen"},
        {"endless", resummed(replaceLine(good_, "end ", "end 999999999 1")), 1, "bad end"},
        {"idle", resummed(replaceLine(good_, "end ", "end 200000 1")), 1,
         "the end comes more than 30 minutes after the last input or event"},
    };
    for (const Case& c : cases) {
        GameRun v = verify(file(std::string(c.name) + ".replay", c.text));
        EXPECT_EQ(v.status, c.status) << c.name << ": " << v.output;
        EXPECT_NE(v.output.find(std::string(c.name) + ".replay: "), std::string::npos) << v.output;
        EXPECT_NE(v.output.find(c.message), std::string::npos) << c.name << ": " << v.output;
        // The game itself refuses the same files before it starts.
        if (std::string(c.name) != "shifted") {
            GameRun game = runGame("--headless --replay " + scratch_->path + "/" + c.name + ".replay");
            EXPECT_EQ(game.status, 2) << c.name << ": " << game.output;
        }
    }
    // One line per file, in order; one of another version makes the status 2.
    file("genuine.replay", good_);
    GameRun all = verify(scratch_->path + "/genuine.replay " + scratch_->path + "/othergame.replay " +
                         scratch_->path + "/truncated.replay");
    EXPECT_EQ(all.status, 2) << all.output;
    EXPECT_EQ(std::count(all.output.begin(), all.output.end(), '\n'), 3) << all.output;
}
#endif

}  // namespace

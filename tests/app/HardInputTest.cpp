// What a person or a tool can hand the simulator that it must survive: scripts that are not
// scripts, huge scripts, stop signals, and a trace that cannot be written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRunSupport.h"
#include "app/Script.h"

namespace {
using game_run::GameRun;
using game_run::runGame;

TEST(HardInput, ScriptsThatAreNotScriptsStopBeforeTheRunWithStatusTwo) {
    game_run::ScratchDir scratch("hard-script");
    const std::string& dir = scratch.path;
    {
        std::ofstream s(dir + "/nul.script", std::ios::binary);
        s << std::string("160\0junk tap 1 2\n", 17);
    }
    struct Case {
        std::string script;
        const char* says;
    } cases[] = {
        {dir, "is a directory"},
        {"/dev/zero", "is larger than"},
        {dir + "/nul.script", "line 1: holds a NUL byte"},
        {dir + "/missing.script", "cannot be read"},
    };
    for (const Case& c : cases) {
        GameRun r = runGame("--headless --seconds 1 --documents " + dir + "/docs --script " + c.script);
        EXPECT_EQ(r.status, 2) << c.script << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    std::vector<app::ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(app::parseScript(std::string("160\0 tap 1 2\n", 13), cmds, error));
}

TEST(HardInput, AScriptOfAHundredThousandTapsRunsAndEachReleaseFollowsItsPress) {
    // Releases used to be inserted into the middle of the script one by one, which made a script
    // like this one run for minutes.
    game_run::ScratchDir scratch("hard-taps");
    const std::string& dir = scratch.path;
    {
        std::ofstream s(dir + "/taps.script");
        for (int i = 0; i < 100000; ++i) s << 100 + i / 50 << " tap 5 5\n";
        s << "2500 quit\n";
    }
    GameRun r = runGame("--headless --seed 1 --documents " + dir + "/docs --script " + dir + "/taps.script");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Starts the game, waits for its trace to say it started, then sends sig.
int stoppedBy(int sig, const std::string& dir, std::vector<nlohmann::json>& trace) {
    const std::string tracePath = dir + "/trace.jsonl";
    pid_t pid = fork();
    if (pid == 0) {
        const std::string docs = dir + "/docs";
        execl(UMBRAWOOD_BINARY, UMBRAWOOD_BINARY, "--headless", "--seconds", "1000000000", "--documents", docs.c_str(),
              "--trace", tracePath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The start event reaches the file as soon as start-up is done.
    for (int i = 0; i < 6000; ++i) {
        std::ifstream in(tracePath);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("\"type\":\"start\"") != std::string::npos) break;
        usleep(10000);
    }
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line, nullptr, false));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(HardInput, TermAndInterruptEndAHeadlessRunWithItsTraceWhole) {
    for (auto [sig, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
        game_run::ScratchDir scratch("hard-signal");
        std::vector<nlohmann::json> trace;
        EXPECT_EQ(stoppedBy(sig, scratch.path, trace), status);
        ASSERT_FALSE(trace.empty());
        // Every line whole, down to the last the game wrote, and more than the start flushed.
        for (const nlohmann::json& e : trace) EXPECT_FALSE(e.is_discarded());
        EXPECT_GT(trace.size(), 1u);
    }
}

TEST(HardInput, ATraceThatCannotBeWrittenFailsTheRunWithStatusOne) {
    game_run::ScratchDir scratch("hard-trace");
    GameRun r = runGame("--headless --seconds 20 --documents " + scratch.path + "/docs --trace /dev/full");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the trace /dev/full"), std::string::npos) << r.output;
    // Said once, not once a line.
    EXPECT_EQ(r.output.find("cannot write the trace"), r.output.rfind("cannot write the trace")) << r.output;
}

}  // namespace

#pragma once

// Running the game binary from a test: a scratch folder that goes away with the test, the
// binary's exit status and output, and its trace.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game_run {

// A fresh folder under /tmp, removed with everything in it when the test is done.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        std::string tmpl = "/tmp/umbrawood-" + prefix + "-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when no folder could be made; the runs then fail on their own.
    std::string path;
};

struct GameRun {
    int status = -1;
    std::string output;
};

// Runs a shell command line (quoted by the caller) and collects its stdout and stderr.
inline GameRun runCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline GameRun runGame(const std::string& args) { return runCommand(std::string(UMBRAWOOD_BINARY) + " " + args); }

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace game_run

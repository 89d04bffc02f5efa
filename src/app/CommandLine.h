#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The simulator's command line (documented in the README).
struct CommandLine {
    bool headless = false;
    int deviceWidth = 1080, deviceHeight = 1920;
    std::string platform = "Android";
    std::string osVersion = "13";
    std::string store = "google";
    std::string documents;
    std::optional<uint64_t> seed;
    int fps = 60;
    std::optional<double> seconds;
    std::string script;
    std::string trace;
    std::string screenshotDir = ".";
    bool debug = false;
    bool testMode = false;
    bool testRealLevelMode = false;
    bool help = false;
    bool version = false;

    // Parses argv; on a bad flag or value answers false with a message in error.
    bool parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();
};

}  // namespace app

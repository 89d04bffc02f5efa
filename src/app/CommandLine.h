#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/StandInSettings.h"

namespace app {

// The simulator's command line (documented in the README).
struct CommandLine {
    bool headless = false;
    int deviceWidth = 1080, deviceHeight = 1920;
    std::string platform = "Android";
    std::string osVersion = "13";
    std::string store = "google";
    std::string documents;
    // The folder holding asset/ (else $UMBRAWOOD_DATA_DIR, else found from the binary's place).
    std::string dataDir;
    // Moves the player's files aside (kept, never deleted) and starts afresh.
    bool reset = false;
    std::optional<uint64_t> seed;
    int fps = 60;
    std::optional<double> seconds;
    std::string script;
    std::string trace;
    // Writes the session's replay to this file; plays a replay's inputs instead of a person's.
    std::string record;
    std::string replay;
    std::string screenshotDir = ".";
    // Each screenshot NAME.png also gets NAME.layers.json (its texts and controls) and
    // NAME.notext.png (the same screen with every text hidden).
    bool screenshotLayers = false;
    bool debug = false;
    bool testMode = false;
    bool testRealLevelMode = false;
    // With a developer mode: the level a run starts at (the test level counter's first value).
    std::optional<int> startLevel;
    // The autoplayer plays through the touch input; skill 1 is flawless, lower skills add a
    // person's reaction delay and jitter. It stops once autoplayUntilLevel is crossed (-1: the
    // whole run).
    bool autoplay = false;
    double autoplaySkill = 1.0;
    int autoplayUntilLevel = -1;
    // Seconds the game runs on after the autoplayed run ends, before it quits.
    double autoplayLinger = 2.0;
    bool help = false;
    bool version = false;
    // The stand-ins of the outside services. network: "online" or "offline" answers the
    // reachability probe (headless default "online"); empty probes for real (windowed only).
    std::string network;
    std::vector<engine::services::LoginAnswer> login{engine::services::LoginAnswer::Success};
    double serviceReplyMs = 300;
    bool serviceReplyNever = false;
    std::vector<engine::services::LoginAnswer> facebookLogin{engine::services::LoginAnswer::Success};
    // "ask", "post", "cancel", "fail"; empty: "post" headless, "ask" in a window.
    std::string facebookDialog;

    // The stand-ins' behaviour these options give.
    engine::services::StandInSettings standIns() const;

    // Parses argv; on a bad flag or value answers false with a message in error.
    bool parse(int argc, const char* const* argv, std::string& error);

    // One option of the command line as the player reads of it: its flag, the value it takes
    // ("" for none) and what it does. The one table --help, the man page and the README's
    // option list are made from.
    struct Option {
        const char* flag;
        const char* value;
        const char* help;
    };
    static const std::vector<Option>& options();
    // --help's text.
    static std::string usage();
    // The README's option list (the text inside its fenced block).
    static std::string readmeOptions();
    // The man page, umbrawood.6, in roff.
    static std::string manPage(const std::string& version);
};

// A whole decimal number in [lo, hi], nothing before or after it.
bool parseLong(const std::string& s, long lo, long hi, long& out);

}  // namespace app

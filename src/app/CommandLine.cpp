#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {
bool parseInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseUint64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || *end != '\0') return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}
}  // namespace

std::string CommandLine::usage() {
    return "usage: umbrawood [options]\n"
           "  --headless               no window, no audio device, virtual clock, as fast as it runs\n"
           "  --device WxH             device pixel size in portrait (default 1080x1920)\n"
           "  --platform NAME          platform name (default Android; also \"iPhone OS\", \"WinPhone\")\n"
           "  --os-version V           OS version text (default 13)\n"
           "  --store NAME             target store (default google; also apple, amazon)\n"
           "  --documents DIR          documents directory (default $XDG_DATA_HOME/umbrawood)\n"
           "  --seed N                 seed of the random generator (default: from the clock)\n"
           "  --fps N                  frames per second (default 60)\n"
           "  --seconds S              stop after S seconds of simulated time\n"
           "  --script FILE            run a script of timed commands\n"
           "  --trace FILE             write a JSON Lines trace of the run\n"
           "  --screenshot-dir DIR     where screenshot commands write (default .)\n"
           "  --debug                  write the debug log\n"
           "  --test-mode              developer mode: each designed block is a level\n"
           "  --test-real-level-mode   developer mode: start at a chosen level\n"
           "  --help                   this text\n"
           "  --version                the game's version\n";
}

bool CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        auto flag = [&](bool& field) {
            if (hasInline) {
                error = arg + " takes no value";
                return false;
            }
            field = true;
            return true;
        };
        auto take = [&]() -> bool {
            if (hasInline) return true;
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto bad = [&](const std::string& what) {
            error = "bad value for " + arg + ": \"" + value + "\" (" + what + ")";
            return false;
        };

        if (arg == "--headless") {
            if (!flag(headless)) return false;
        } else if (arg == "--debug") {
            if (!flag(debug)) return false;
        } else if (arg == "--test-mode") {
            if (!flag(testMode)) return false;
        } else if (arg == "--test-real-level-mode") {
            if (!flag(testRealLevelMode)) return false;
        } else if (arg == "--help" || arg == "-h") {
            if (!flag(help)) return false;
        } else if (arg == "--version") {
            if (!flag(version)) return false;
        } else if (arg == "--device") {
            if (!take()) return false;
            auto x = value.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(value.substr(0, x), 64, 16384, w) ||
                !parseInt(value.substr(x + 1), 64, 16384, h))
                return bad("expected WxH in pixels, such as 1080x1920");
            deviceWidth = static_cast<int>(w);
            deviceHeight = static_cast<int>(h);
        } else if (arg == "--platform") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            platform = value;
        } else if (arg == "--os-version") {
            if (!take()) return false;
            osVersion = value;
        } else if (arg == "--store") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            store = value;
        } else if (arg == "--documents") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            documents = value;
        } else if (arg == "--seed") {
            if (!take()) return false;
            uint64_t s = 0;
            if (!parseUint64(value, s)) return bad("expected a non-negative integer");
            seed = s;
        } else if (arg == "--fps") {
            if (!take()) return false;
            long f = 0;
            if (!parseInt(value, 1, 240, f)) return bad("expected an integer from 1 to 240");
            fps = static_cast<int>(f);
        } else if (arg == "--seconds") {
            if (!take()) return false;
            double s = 0;
            if (!parseDouble(value, s)) return bad("expected a non-negative number");
            seconds = s;
        } else if (arg == "--script") {
            if (!take()) return false;
            script = value;
        } else if (arg == "--trace") {
            if (!take()) return false;
            trace = value;
        } else if (arg == "--screenshot-dir") {
            if (!take()) return false;
            screenshotDir = value;
        } else {
            error = "unknown option " + arg + " (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace app

#pragma once

#include <string>
#include <vector>

namespace app {

// One timed command of a simulator script: "<ms> <command> [args]".
struct ScriptCommand {
    enum class Kind { Tap, Press, Move, Release, Back, Key, Suspend, Resume, Screenshot, Quit };
    double time = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;
    std::string arg;  // key name or screenshot name
    int line = 0;
};

// Scripts are text written by people and tools; anything larger is not one.
constexpr size_t kMaxScriptBytes = 16u << 20;

// A touch's coordinates, in scripts and replays, lie within this distance of the content's
// origin: far beyond any screen, and well inside what a float holds (a larger number would
// reach the game as infinity).
constexpr double kMaxTouchCoordinate = 1e6;

// Parses a script; '#' starts a comment. On the first line that does not parse answers false
// with "line N: ..." in error; a NUL byte anywhere is such a line. Commands come back in time
// order (stable for equal times).
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

}  // namespace app

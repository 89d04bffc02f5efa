/*
 * Filters debug lines by one process-wide flag and lets errors past it, each line reaching stderr
 * before the trace.
 */
#include "engine/Log.h"

#include <cstdio>
#include <set>

#include "engine/Trace.h"

namespace engine {
namespace Log {

namespace {
bool gEnabled = false;
}

void setEnabled(bool on) { gEnabled = on; }
bool enabled() { return gEnabled; }

void debug(const std::string& line) {
    if (!gEnabled) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    if (Trace::isOpen()) Trace::emit("log", {{"text", line}});
}

void error(const std::string& line) {
    std::fprintf(stderr, "umbrawood: %s\n", line.c_str());
    if (Trace::isOpen()) Trace::emit("log", {{"text", line}, {"level", "error"}});
}

// A key stays in the set until the process ends, so a second call with the same key but a
// different line writes nothing.
bool errorOnce(const std::string& key, const std::string& line) {
    static std::set<std::string> said;
    if (!said.insert(key).second) return false;
    error(line);
    return true;
}

}  // namespace Log
}  // namespace engine

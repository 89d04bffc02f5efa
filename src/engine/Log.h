#pragma once

#include <string>

namespace engine {

// The debug log: silent unless enabled (start-up enables it with --debug). Lines go to stderr
// and, when a trace is open, to the trace as "log" events.
namespace Log {
void setEnabled(bool on);
bool enabled();
void debug(const std::string& line);
// Always written to stderr: failures that a developer must see even in a release run
// (a damaged asset, an unknown flag).
void error(const std::string& line);
// error(), the first time this process meets key: a failure that repeats every frame or every
// object (a missing frame, a folder that cannot be made) says so once. Answers whether it wrote.
bool errorOnce(const std::string& key, const std::string& line);
}  // namespace Log

}  // namespace engine

#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The run's trace: JSON Lines, one event per line with "t" (ms since start on the runtime's
// clock) and "type", written as things happen and flushed at exit. Closed, it costs a branch.
namespace Trace {
bool open(const std::string& path);
void close();
bool isOpen();
// Writes {"t": now, "type": type, ...fields}.
void emit(const char* type, nlohmann::json fields = nlohmann::json::object());
void flush();
}  // namespace Trace

}  // namespace engine

#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The run's trace: JSON Lines, one event per line with "t" (ms since start on the runtime's
// clock) and "type", written as things happen and flushed at exit. Closed, it costs a branch
// once the caller has built the fields: frequent callers ask isOpen() first, so play allocates nothing.
namespace Trace {
bool open(const std::string& path);
// Closes; false when the last of it could not be written.
bool close();
// True while a file is open or a listener listens.
bool isOpen();
// One listener hears every event's type and fields (before the file gets them), with or
// without a file; an empty function removes it.
void setListener(std::function<void(const char* type, const nlohmann::json& fields)> listener);
// Writes {"t": now, "type": type, ...fields}.
void emit(const char* type, nlohmann::json fields = nlohmann::json::object());
// Flushes; false when the trace could not be written whole (a full disk, a closed pipe). The
// first such failure is said once on stderr and nothing more is written.
bool flush();
bool failed();
}  // namespace Trace

}  // namespace engine

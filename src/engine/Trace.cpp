/*
 * Hands each event to the listener and, while a file is open, appends it there as one JSON line.
 * open closes the previous file first, and a failed write, flush or close sets gFailed, which
 * stops file output until the next open.
 */
#include "engine/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Runtime.h"

namespace engine {
namespace Trace {

namespace {
FILE* gFile = nullptr;
std::string gPath;
bool gFailed = false;
std::function<void(const char*, const nlohmann::json&)> gListener;

// Not through the log: the log writes to the trace.
void broken() {
    if (gFailed) return;
    gFailed = true;
    std::fprintf(stderr, "umbrawood: cannot write the trace %s: %s\n", gPath.c_str(), std::strerror(errno));
}
}  // namespace

bool open(const std::string& path) {
    close();
    gFailed = false;
    gPath = path;
    gFile = std::fopen(path.c_str(), "w");
    return gFile != nullptr;
}

bool close() {
    bool ok = flush();
    if (gFile && std::fclose(gFile) != 0) {
        broken();
        ok = false;
    }
    gFile = nullptr;
    return ok;
}

bool failed() { return gFailed; }

bool isOpen() { return gFile != nullptr || gListener != nullptr; }

void setListener(std::function<void(const char* type, const nlohmann::json& fields)> listener) {
    gListener = std::move(listener);
}

void emit(const char* type, nlohmann::json fields) {
    if (gListener) gListener(type, fields);
    if (!gFile || gFailed) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = Runtime::exists() ? Runtime::current().now() : 0.0;
    line["type"] = type;
    // A field named "t" or "type" replaces the value set above.
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Invalid UTF-8 is replaced, where the default handler would throw.
    std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s += '\n';
    if (std::fwrite(s.data(), 1, s.size(), gFile) != s.size()) broken();
}

bool flush() {
    // With no file open, this still reports a failure of the last one.
    if (!gFile) return !gFailed;
    if (!gFailed && std::fflush(gFile) != 0) broken();
    return !gFailed;
}

}  // namespace Trace
}  // namespace engine

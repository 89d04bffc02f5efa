#include "engine/Trace.h"

#include <cstdio>

#include "engine/Runtime.h"

namespace engine {
namespace Trace {

namespace {
FILE* gFile = nullptr;
}

bool open(const std::string& path) {
    close();
    gFile = std::fopen(path.c_str(), "w");
    return gFile != nullptr;
}

void close() {
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

bool isOpen() { return gFile != nullptr; }

void emit(const char* type, nlohmann::json fields) {
    if (!gFile) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = Runtime::exists() ? Runtime::current().now() : 0.0;
    line["type"] = type;
    for (auto& [k, v] : fields.items()) line[k] = v;
    std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(s.c_str(), gFile);
    std::fputc('\n', gFile);
}

void flush() {
    if (gFile) std::fflush(gFile);
}

}  // namespace Trace
}  // namespace engine

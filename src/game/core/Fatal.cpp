/*
 * Reports an unrecoverable error on stderr and in the trace, then ends the process.
 */
#include "game/core/Fatal.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Trace.h"

namespace game {

void fatal(const std::string& message) {
    std::fprintf(stderr, "umbrawood: %s\n", message.c_str());
    engine::Trace::emit("log", {{"text", message}, {"level", "fatal"}});
    // abort() runs no destructors, so the trace is flushed first.
    engine::Trace::flush();
    std::abort();
}

}  // namespace game

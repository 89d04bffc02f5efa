// A replay file given to --replay: anybody's file, read before anything of it is believed.
// Most changes to a file break its checksum line, which the reader checks first; so the input is
// read as it is, and then again with its checksum line made right, so that the lines behind the
// checksum are reached as well.
#include <cinttypes>
#include <cstdio>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Replay.h"

namespace {

void readAndCheck(const std::string& text) {
    app::Replay replay;
    std::string error;
    const app::Replay::Problem problem = app::Replay::read(text, replay, error);
    if (problem != app::Replay::Problem::None) {
        if (error.empty()) __builtin_trap();
        return;
    }
    // What was read is written the same way again and reads back as it was.
    const std::string written = replay.write();
    app::Replay back;
    if (app::Replay::read(written, back, error) != app::Replay::Problem::None) __builtin_trap();
    if (back.write() != written) __builtin_trap();
    if (replay.fps <= 0 || replay.endFrame < 0) __builtin_trap();
    app::CommandLine cl;
    replay.applyTo(cl);
    if (cl.fps != replay.fps || (cl.serviceReplyMs < 0 && !cl.serviceReplyNever)) __builtin_trap();
    replay.best();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzing::text(data, size);
    readAndCheck(text);
    // The same text with its last line taken for a checksum line and made right.
    std::string body = text;
    if (!body.empty() && body.back() == '\n') body.pop_back();
    const size_t lastLine = body.rfind('\n');
    if (lastLine != std::string::npos && body.compare(lastLine + 1, 9, "checksum ") == 0)
        body.erase(lastLine + 1);
    else if (!body.empty())
        body += '\n';
    char line[40];
    std::snprintf(line, sizeof line, "checksum %016" PRIx64 "\n", app::Replay::checksum(body));
    readAndCheck(body + line);
    return 0;
}

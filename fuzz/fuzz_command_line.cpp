// The simulator's command line, as a person types it: the input's NUL bytes part the arguments.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string all = fuzzing::text(data, size);
    // The first entry stands for the program name, which parse() skips.
    std::vector<std::string> args{"umbrawood"};
    size_t from = 0;
    for (size_t nul; (nul = all.find('\0', from)) != std::string::npos; from = nul + 1)
        args.push_back(all.substr(from, nul - from));
    // The text after the last NUL is an argument too, even when empty: "a", NUL, "b" gives a and
    // b, and empty input gives one empty argument.
    args.push_back(all.substr(from));
    std::vector<const char*> argv;
    // Pointers are taken only once args is complete, as growing it could move the strings.
    for (const std::string& a : args) argv.push_back(a.c_str());
    app::CommandLine line;
    std::string error;
    if (!line.parse(static_cast<int>(argv.size()), argv.data(), error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (line.deviceWidth <= 0 || line.deviceHeight <= 0 || line.fps <= 0) __builtin_trap();
    line.standIns();
    return 0;
}

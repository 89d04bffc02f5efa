// The configuration (asset/config.json): every member falls back to its built-in value.
#include "FuzzSupport.h"
#include "game/core/Constants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::folder() + "/config.json";
    fuzzing::writeFile(path, fuzzing::text(data, size));
    std::vector<std::string> problems;
    game::Constants c = game::Constants::load(path, &problems, false);
    if (c.APP_NAME.empty() || c.REACHABILITY_PORT < 0 || c.REACHABILITY_PORT > 65535) __builtin_trap();
    return 0;
}

// A simulator script: text written by a person or a tool.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<app::ScriptCommand> commands;
    std::string error;
    if (app::parseScript(text, commands, error)) {
        // Commands come back in time order.
        for (size_t i = 1; i < commands.size(); ++i)
            if (commands[i].time < commands[i - 1].time) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}

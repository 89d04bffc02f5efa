// The hero tables: asset/images/eyes.json, a NUL byte, then asset/images/colors.json.
#include "FuzzSupport.h"
#include "game/world/PhysicsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // split() pads to two parts, so parts[1] exists, empty, when the input has no NUL.
    std::vector<std::string> parts = fuzzing::split(fuzzing::text(data, size), 2);
    game::HeroTables tables;
    std::string error;
    if (!game::HeroTables::parse(parts[0], parts[1], tables, error)) {
        // A refusal is all or nothing: it gives a reason and leaves both tables empty, even if
        // only one text was bad.
        if (error.empty() || !tables.eyes.empty() || !tables.colors.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [name, eyes] : tables.eyes)
        if (!(std::abs(eyes.x) <= game::HeroTables::kMaxEyeOffset && std::abs(eyes.y) <= game::HeroTables::kMaxEyeOffset))
            __builtin_trap();
    for (const auto& [name, rgb] : tables.colors) {
        for (int c : rgb)
            if (c < 0 || c > 255) __builtin_trap();
        // Every name in the table must be one that can be looked up.
        tables.colorOf(name);
    }
    return 0;
}

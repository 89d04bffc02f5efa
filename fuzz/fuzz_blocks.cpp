// The block table (asset/levels/blocks.json): what it gives a builder must be bounded.
#include <cmath>

#include "FuzzSupport.h"
#include "game/level/Blocks.h"

// A refused or damaged table is legal input, so the collected problems are not checked; only
// broken bounds trap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::Blocks table;
    std::vector<std::string> problems;
    table.parse(fuzzing::text(data, size), &problems);
    if (table.blocks().size() > game::Blocks::kMaxRecords) __builtin_trap();
    for (const game::BlockRecord& r : table.blocks()) {
        if (r.s && (*r.s < 0 || *r.s > game::Blocks::kMaxRoadCells)) __builtin_trap();
        size_t n = r.size();
        // The columns are separate vectors, so r.size() must not exceed the shortest of them, or
        // the loop below would read past an end.
        if (n > game::Blocks::kMaxObjects || n > r.t.size() || n > r.x.size() || n > r.y.size() || n > r.a.size())
            __builtin_trap();
        for (size_t i = 0; i < n; ++i) {
            // Written as a negated <= so that NaN traps too.
            if (!(std::abs(r.x[i]) <= game::Blocks::kMaxCoordinate && std::abs(r.y[i]) <= game::Blocks::kMaxCoordinate))
                __builtin_trap();
            game::Blocks::typeName(r.t[i]);
        }
    }
    table.get(0);
    table.get(table.size() + 1);
    return 0;
}

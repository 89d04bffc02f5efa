#include "game/level/LevelDb.h"

#include <array>

#include "game/core/Globals.h"

namespace game {

namespace {
// numBlocks of levels 0 to 17: five blocks early on, six in the middle, seven at the end.
constexpr std::array<int, 18> kNumBlocks{1, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 1};
}  // namespace

std::optional<LevelRecord> LevelDb::get(int n, const Globals& globals) {
    if (globals.testMode) return LevelRecord{"#" + std::to_string(n), 1};
    if (n < 0 || n >= static_cast<int>(kNumBlocks.size())) return std::nullopt;
    return LevelRecord{"#" + std::to_string(n), kNumBlocks[static_cast<size_t>(n)]};
}

int LevelDb::maxLevel(const Globals& globals) { return globals._MAX_LEVEL_; }

}  // namespace game

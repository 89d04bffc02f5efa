#pragma once

#include <optional>
#include <string>

namespace game {

struct Globals;

// One level: its key and how many blocks are drawn from its ten (the builder puts the start
// block in front of them).
struct LevelRecord {
    std::string id;
    int numBlocks = 0;
};

// The level table: level 0 is the start stretch, 1 to 16 the playable levels, 17 the final
// stretch. It never changes.
class LevelDb {
public:
    // The record of level n, or none when there is no such level. In the developer test mode
    // every n answers with a one-block level "#n". The mode is the game's (globals).
    static std::optional<LevelRecord> get(int n, const Globals& globals);
    // The number of playable levels (_MAX_LEVEL_).
    static int maxLevel(const Globals& globals);
};

}  // namespace game

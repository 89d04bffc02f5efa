#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// One designed block: an optional road and the objects placed along it. Coordinates are in
// content units: x from the block's left edge, y as height above the bottom of the screen.
struct BlockRecord {
    std::string id;
    // Length of the block's road in cells; none when the block has no road.
    std::optional<int> s;
    // Parallel lists, one entry per object: type number, anchor x, anchor y, attribute.
    std::vector<int> t;
    std::vector<float> x, y;
    std::vector<int> a;

    // Number of objects a builder may place: the shortest of the four lists, so a damaged
    // record never makes anyone read past the end of a list.
    size_t size() const;
};

// The block table: the 162 block records (160 designed blocks, the final block 161 and the
// start block 162) and the names of the object types. The shipped table is read once from
// asset/levels/blocks.json and never changes.
class Blocks {
public:
    // Type numbers 1 to 4 are the rocks of the road; they mark where a block ends.
    static constexpr int kFirstRoadRock = 1;
    static constexpr int kLastRoadRock = 4;
    static constexpr int kNumTypes = 11;
    // Limits far beyond the design (roads of 48 cells, 42 objects, 162 records): a damaged
    // table cannot make a road of a billion rocks or a block of a million objects.
    static constexpr int kMaxRoadCells = 1000;
    static constexpr size_t kMaxObjects = 1000;
    static constexpr size_t kMaxRecords = 10000;
    static constexpr int kMaxWhole = 1000000;
    static constexpr float kMaxCoordinate = 100000.f;

    // "rock_small", "rock_3cell", ... "mace", in type-number order (number 1 first). The names
    // are also the names of the game view's pools.
    static const std::vector<std::string>& types();
    // The name of type number n, or an empty text for a number outside 1..11.
    static const std::string& typeName(int n);
    static bool isRoadRock(int type) { return type >= kFirstRoadRock && type <= kLastRoadRock; }

    // The shipped table, read from asset/levels/blocks.json on first use. A file that is
    // missing or does not decode is logged and gives an empty table: levels then have no blocks.
    // Tables of other content are handed to the level builder instead (LevelBuilder::Options).
    static const Blocks& shared();

    // Reads a table from JSON text: a list of records. Records that break the form are kept as
    // far as they could be read, and each problem is described in problems (when given).
    // Returns false when the text is not a JSON list at all (the table is then empty).
    bool parse(const std::string& text, std::vector<std::string>* problems = nullptr);
    bool load(const std::string& path, std::vector<std::string>* problems = nullptr);

    // Record number n (from 1), or null.
    const BlockRecord* get(int n) const;
    int size() const { return static_cast<int>(blocks_.size()); }
    const std::vector<BlockRecord>& blocks() const { return blocks_; }
    std::vector<BlockRecord>& blocks() { return blocks_; }

private:
    std::vector<BlockRecord> blocks_;
};

}  // namespace game

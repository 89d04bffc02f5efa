// umbrawood-blocks: the block table's checker and design tool.
//
//   umbrawood-blocks check [FILE]          checks the table (default: the shipped
//                                          asset/levels/blocks.json), prints one line per level
//                                          and every broken rule; exit status 1 on any
//   umbrawood-blocks show N [FILE]         draws block N in text, one character a cell, with
//                                          what the checker measured of it
//   umbrawood-blocks draft --out FILE [--seed S] [--only N,...] [--from FILE]
//                                          drafts the table from the per-level styles (records
//                                          1 and 2 are kept as given); with --only, redrafts just
//                                          those blocks of the --from table
//
// While drafting, UMBRAWOOD_DRAFT_VERBOSE=1 prints every try and UMBRAWOOD_DRAFT_DUMP=FILE
// writes the tries that failed as a table, for `show`.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "Draft.h"
#include "engine/Files.h"
#include "game/core/Globals.h"
#include "game/level/BlockChecker.h"
#include "game/level/BlockDb.h"
#include "game/level/JumpModel.h"

namespace {

// The shipped table: in the game's resource directory, else in the repository the tool was
// built from.
std::string defaultTable() {
    std::string path = engine::Files::resourcePath("asset/levels/blocks.json");
#ifdef UMBRAWOOD_REPO_DIR
    // The fallback exists only in builds that define the macro. The path returned is not a promise
    // that the file exists; the callers report a failed load themselves.
    if (!engine::Files::exists(path)) path = std::string(UMBRAWOOD_REPO_DIR) + "/asset/levels/blocks.json";
#endif
    return path;
}

int usage() {
    std::fprintf(stderr,
                 "usage: umbrawood-blocks check [FILE]\n"
                 "       umbrawood-blocks show N [FILE]\n"
                 "       umbrawood-blocks draft --out FILE [--seed S] [--only N,...] [--from FILE]\n");
    // Status 2 sets a wrong command line apart from status 1, which means broken rules or a file
    // that could not be read or written.
    return 2;
}

int check(const std::string& path) {
    game::CheckReport rep = game::BlockChecker::checkFile(path);
    std::fputs(rep.text().c_str(), stdout);
    if (!rep.ok()) std::printf("%zu problems\n", rep.errors.size());
    return rep.ok() ? 0 : 1;
}

int show(int n, const std::string& path) {
    game::Blocks table;
    // The table is loaded without running the checker over all of it, so one block can be looked
    // at while others break rules.
    if (!table.load(path)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const game::BlockRecord* r = table.get(n);
    if (!r) {
        std::fprintf(stderr, "no block %d\n", n);
        return 1;
    }
    std::vector<std::string> errors;
    // Broken rules are collected, not acted on yet: the block is still drawn, and the errors are
    // printed last and decide the exit status.
    game::BlockMeasure m = game::BlockChecker::measure(*r, n, &errors);
    const float cell = 18.75f;
    // Two spare columns leave room at the right edge: a length of 700 units is 37.3 cells, rounded
    // up to 38, so 40 columns.
    int width = static_cast<int>(std::ceil(m.length / cell)) + 2;
    const int rows = 22;
    std::vector<std::string> grid(rows, std::string(static_cast<size_t>(width), ' '));
    // Rounds to the nearest cell and drops whatever falls outside the grid, so an object far out
    // of place can't write past a row. A later call overwrites an earlier one in the same cell.
    auto put = [&](float x, float y, char ch) {
        int cx = static_cast<int>(std::lround(x / cell)), cy = static_cast<int>(std::lround(y / cell));
        if (cx >= 0 && cx < width && cy >= 0 && cy < rows)
            grid[static_cast<size_t>(cy)][static_cast<size_t>(cx)] = ch;
    };
    // Tests whether the record has a road at all, not its length. The road goes in first so that
    // objects at its height, such as a saw at y 93.75 (row 5), stay visible on top of it.
    if (r->s)
        for (int x = 0; x < *r->s; ++x) put((x + 0.5f) * cell, 5 * cell, '=');
    // Indexed by object type, with a blank for the unused 0. Only entries 6 to 11 are read, as
    // types 1 to 5 are drawn by width below.
    const char* glyph = " srRWBoO*vSM";
    for (size_t i = 0; i < r->size(); ++i) {
        int t = r->t[i];
        // Keeps t within the glyph string and the rock sizes; other types are left out of the
        // drawing.
        if (t < 1 || t > 11) continue;
        if (t <= 5) {
            // Rocks are centred on x and sampled at the middle of each cell they cover, starting
            // half a cell in from the left edge: a width of 75 units gives four characters. The
            // floating test comes first, so a floating rock of type 5 shows as ~ and not B.
            float w = game::JumpModel::rockSize(t).minWidth;
            for (float x = r->x[i] - w / 2 + cell / 2; x < r->x[i] + w / 2; x += cell)
                put(x, r->y[i], r->a[i] == 2 ? '~' : (t == 5 ? 'B' : '#'));
        } else {
            char g = glyph[t];
            if (t == 9 && r->a[i] == 2) g = 'V';
            if (t == 11 && r->a[i] == 2) g = 'P';
            put(r->x[i], r->y[i], g);
        }
    }
    std::printf(
        "block %d (level %d): length %.0f, %d leaves (%d collectable), %d dangers, %.1f s, window %.0f, "
        "demand %.2f\n",
        n, game::BlockDb::levelOfBlock(n), m.length, m.leaves, m.reachableLeaves, m.hazards, m.seconds,
        m.window, m.demand());
    // Row 0 is the lowest, so rows are printed from the top down.
    for (int y = rows - 1; y >= 0; --y) std::printf("%2d |%s|\n", y, grid[static_cast<size_t>(y)].c_str());
    std::printf(
        "    legend: # rock  ~ floating rock  B big rock  o round saw  O long saw  * leaf  v bat  V flying "
        "bat"
        "  S spider  M swinging mace  P pulled mace  = road\n");
    for (const std::string& e : errors) std::printf("error: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}

game::BlockRecord given(int n) {
    // The two records of the design as they were handed to us; kept exactly.
    game::BlockRecord r;
    r.id = "#" + std::to_string(n);
    // Pushes to all four arrays together, which keeps them the same length; readers use one index
    // for all of them.
    auto add = [&](int t, float x, float y) {
        r.t.push_back(t);
        r.x.push_back(x);
        r.y.push_back(y);
        r.a.push_back(1);
    };
    if (n == 1) {
        r.s = 30;
        add(7, 93.75f, 93.75f);
        add(6, 450.f, 93.75f);
        // The first element is spelled out as a std::pair because the element type is deduced from
        // it; with bare braces throughout, the loop would not compile.
        for (auto [x, y] : {std::pair{150.f, 150.f},
                            {187.5f, 150.f},
                            {225.f, 150.f},
                            {168.75f, 112.5f},
                            {206.25f, 112.5f},
                            {262.5f, 243.75f},
                            {300.f, 243.75f}})
            add(8, x, y);
        add(5, 281.25f, 168.75f);
    } else {
        // Reached for record 2 only, since draftOne sends just n <= 2 here and draftTable starts
        // at 1.
        r.s = 38;
        for (float x : {75.f, 225.f, 600.f}) add(7, x, 93.75f);
        for (auto [x, y] : {std::pair{37.5f, 112.5f},
                            {112.5f, 112.5f},
                            {150.f, 112.5f},
                            {187.5f, 112.5f},
                            {262.5f, 112.5f},
                            {300.f, 112.5f},
                            {131.25f, 187.5f},
                            {168.75f, 187.5f},
                            {412.5f, 112.5f},
                            {487.5f, 112.5f},
                            {525.f, 112.5f},
                            {487.5f, 150.f},
                            {525.f, 150.f}})
            add(8, x, y);
        add(5, 356.25f, 168.75f);
    }
    return r;
}

game::BlockRecord draftOne(int n, uint32_t seed) {
    if (n <= 2) return given(n);
    // Drafted for the shipped game, outside any developer mode.
    const game::Globals shipped;
    if (n == game::BlockDb::startBlock(shipped)) return draft::startBlock().record("#" + std::to_string(n));
    if (n == game::BlockDb::finalBlock(shipped)) return draft::finalBlock().record("#" + std::to_string(n));
    draft::Style st = draft::styles()[static_cast<size_t>(game::BlockDb::levelOfBlock(n))];
    // Record 3 is the long leaf run of its level: at least 42 objects.
    if (n == 3) st.lengthMin = 40, st.lengthMax = 44, st.leafFactor = 2.6;
    std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(n));
    // The first blocks of each level's ten are one road, as many as the style's share.
    const auto& idx = game::BlockDb::index();
    int place = 0;
    for (size_t i = 0; i < idx.size(); ++i)
        if (idx[i] == n) place = static_cast<int>(i) % game::BlockDb::kBlocksPerLevel;
    bool road = place < static_cast<int>(std::lround(st.roadShare * game::BlockDb::kBlocksPerLevel));
    std::string note;
    draft::Candidate c = draft::draftBlock(st, n, road, rng, &note);
    for (int again = 0; n == 3 && c.objs.size() < 42 && again < 50; ++again)
        c = draft::draftBlock(st, n, road, rng, &note);
    if (!note.empty())
        std::fprintf(stderr, "block %d (level %d): best draft still fails: %s\n", n,
                     game::BlockDb::levelOfBlock(n), note.c_str());
    return c.record("#" + std::to_string(n));
}

int draftTable(const std::string& out, uint32_t seed, const std::set<int>& only, const std::string& from) {
    std::vector<game::BlockRecord> records;
    game::Blocks base;
    // An empty set means a full draft, and then --from is not read.
    if (!only.empty()) {
        if (!base.load(from.empty() ? defaultTable() : from)) {
            std::fprintf(stderr, "cannot read the table to redraft from\n");
            return 1;
        }
        records = base.blocks();
        // Block n sits at index n - 1. Numbers outside the table are skipped silently, including
        // the 0 that atoi gives for text that is no number.
        for (int n : only)
            if (n >= 1 && n <= static_cast<int>(records.size()))
                records[static_cast<size_t>(n - 1)] = draftOne(n, seed);
    } else {
        // Pushed in ascending order, which puts block n at the index n - 1 that a later redraft
        // relies on.
        for (int n = 1; n <= 162; ++n) records.push_back(draftOne(n, seed));
    }
    // Opening empties the file, so it comes after the base table has been loaded; --out and --from
    // may therefore name the same file.
    std::ofstream f(out);
    f << draft::tableJson(records);
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    if (cmd == "check") return check(argc > 2 ? argv[2] : defaultTable());
    if (cmd == "show" && argc > 2) return show(std::atoi(argv[2]), argc > 3 ? argv[3] : defaultTable());
    if (cmd == "draft") {
        std::string out, from;
        uint32_t seed = 1;
        std::set<int> only;
        // Options come in pairs of name and value, and the i + 1 bound keeps argv[i + 1] within
        // the arguments.
        for (int i = 2; i + 1 < argc; i += 2) {
            if (!std::strcmp(argv[i], "--out"))
                out = argv[i + 1];
            else if (!std::strcmp(argv[i], "--seed"))
                seed = static_cast<uint32_t>(std::atoi(argv[i + 1]));
            else if (!std::strcmp(argv[i], "--from"))
                from = argv[i + 1];
            else if (!std::strcmp(argv[i], "--only")) {
                // Splits a list such as 3,17,17 into the set {3, 17}: duplicates are drafted once,
                // and a second --only adds to the first.
                std::stringstream ss(argv[i + 1]);
                std::string item;
                while (std::getline(ss, item, ',')) only.insert(std::atoi(item.c_str()));
            } else {
                return usage();
            }
        }
        // --out has no default, so a forgotten option can't overwrite the shipped table.
        if (out.empty()) return usage();
        return draftTable(out, seed, only, from);
    }
    return usage();
}

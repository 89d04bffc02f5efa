// umbrawood-autoplay: proofs and reports made by the autoplayer playing the real game.
//
//   umbrawood-autoplay sweep [--blocks A-B] [--seeds LIST] [--skill S] [--jobs N]
//       every designed block played on its own in the developer test mode (its level is the
//       start stretch and that block), for each seed; one line per block: crossed, time taken,
//       lowest energy; exit status 1 when any block was not crossed. With a noisy --skill below
//       1 it maps where a person would die instead: the status is 0 and the failures are listed
//       as deaths
//   umbrawood-autoplay game [--seeds LIST] [--jobs N]
//       the whole game from the home screen into the closing sequence, once per seed; one line
//       per level and seed; exit status 1 when a run did not reach the closing sequence
//   umbrawood-autoplay difficulty [--levels A-B] [--skills LIST] [--runs N] [--jobs N]
//       each shipped level from its start: the time and lowest energy of flawless play, and the
//       share of noisy runs (at each skill) that die in it
//
// Lists are "1,2,3", ranges "1-160". --game PATH names the game binary (default: the one
// built with this tool). Seeds of the difficulty runs are 1 .. runs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/AutoplayBatch.h"
#include "game/level/BlockDb.h"

namespace {

using autoplay::AutoplayBatch;

struct Options {
    std::vector<int> blocks, levels;
    std::vector<uint64_t> seeds;
    std::vector<double> skills;
    double skill = 1.0;  // of the sweep
    int runs = 20;
    int jobs = 0;
    std::string game = UMBRAWOOD_GAME_BINARY;
};

template <class T>
bool parseList(const std::string& text, std::vector<T>& out) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty()) return false;
        char* end = nullptr;
        size_t dash = item.find('-', 1);
        if (dash != std::string::npos) {
            long a = std::strtol(item.substr(0, dash).c_str(), &end, 10);
            long b = std::strtol(item.substr(dash + 1).c_str(), &end, 10);
            if (b < a) return false;
            for (long v = a; v <= b; ++v) out.push_back(static_cast<T>(v));
        } else {
            double v = std::strtod(item.c_str(), &end);
            if (*end) return false;
            out.push_back(static_cast<T>(v));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

int usage() {
    std::fputs(
        "usage: umbrawood-autoplay sweep [--blocks A-B] [--seeds LIST] [--skill S] [--jobs N]\n"
        "       umbrawood-autoplay game [--seeds LIST] [--jobs N]\n"
        "       umbrawood-autoplay difficulty [--levels A-B] [--skills LIST] [--runs N] [--jobs N]\n"
        "       (all take --game PATH, the game binary)\n",
        stderr);
    return 2;
}

int sweep(const Options& o) {
    std::vector<AutoplayBatch::Game> games;
    for (int b : o.blocks)
        for (uint64_t s : o.seeds) games.push_back(AutoplayBatch::block(b, s, o.skill));
    const auto results = AutoplayBatch(o.game).run(games, o.jobs);
    std::printf("block  level  crossed  worst s  mean s  lowest energy\n");
    int crossed = 0, total = 0, worstBlock = 0, lowBlock = 0;
    double worst = 0, lowest = 100;
    std::vector<std::string> failures;
    size_t k = 0;
    for (int b : o.blocks) {
        int ok = 0;
        double slow = 0, sum = 0, low = 100;
        for (uint64_t s : o.seeds) {
            const AutoplayBatch::Result& r = results[k++];
            ++total;
            if (const nlohmann::json* e = r.blockCrossed(b)) {
                const double t = e->value("seconds", 0.0), en = e->value("minEnergy", 0.0);
                slow = std::max(slow, t);
                sum += t;
                low = std::min(low, en);
                ++ok;
            } else {
                failures.push_back("block " + std::to_string(b) + " seed " + std::to_string(s) + ": " +
                                   r.cause());
            }
        }
        crossed += ok;
        std::printf("%5d  %5d  %4d/%-3zu  %7.1f  %6.1f  %13.1f\n", b, game::BlockDb::levelOfBlock(b), ok,
                    o.seeds.size(), slow, ok ? sum / ok : 0.0, ok ? low : 0.0);
        if (ok && slow > worst) {
            worst = slow;
            worstBlock = b;
        }
        if (ok && low < lowest) {
            lowest = low;
            lowBlock = b;
        }
    }
    const bool noisy = o.skill < 1.0;
    for (const std::string& f : failures) std::printf("%s %s\n", noisy ? "DIED" : "NOT CROSSED", f.c_str());
    std::printf(
        "sweep: %zu blocks x %zu seeds: %d/%d crossed; slowest %.1f s (block %d); lowest energy %.1f (block "
        "%d)%s\n",
        o.blocks.size(), o.seeds.size(), crossed, total, worst, worstBlock, lowest, lowBlock,
        noisy ? (" at skill " + std::to_string(o.skill).substr(0, 4)).c_str() : "");
    return crossed == total || noisy ? 0 : 1;
}

int wholeGame(const Options& o) {
    std::vector<AutoplayBatch::Game> games;
    for (uint64_t s : o.seeds) games.push_back(AutoplayBatch::wholeGame(s));
    const auto results = AutoplayBatch(o.game).run(games, o.jobs);
    // level -> per seed (seconds, lowest energy)
    std::map<int, std::vector<std::pair<double, double>>> table;
    int finished = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const AutoplayBatch::Result& r = results[i];
        const bool ok = r.cause() == "all_levels_finished";
        finished += ok;
        std::printf("seed %llu: %s in level %d after %.1f s, %zu levels crossed, lowest energy %.1f\n",
                    static_cast<unsigned long long>(o.seeds[i]), r.cause().c_str(), r.end.value("level", -1),
                    r.end.value("seconds", 0.0), r.of("level").size(), r.end.value("minEnergy", 0.0));
        for (const auto& e : r.of("level")) {
            auto& row = table[e.value("level", -1)];
            row.resize(results.size(), {-1.0, -1.0});
            row[i] = {e.value("seconds", 0.0), e.value("minEnergy", 0.0)};
        }
    }
    std::printf("level");
    for (uint64_t s : o.seeds) std::printf("  seed %-3llu s / energy", static_cast<unsigned long long>(s));
    std::printf("\n");
    for (const auto& [level, row] : table) {
        std::printf("%5d", level);
        for (const auto& [t, e] : row) {
            if (t < 0)
                std::printf("  %21s", "-");
            else
                std::printf("  %10.1f / %6.1f", t, e);
        }
        std::printf("\n");
    }
    std::printf("game: %d/%zu seeds reached the closing sequence\n", finished, o.seeds.size());
    return finished == static_cast<int>(o.seeds.size()) ? 0 : 1;
}

int difficulty(const Options& o) {
    std::vector<AutoplayBatch::Game> games;
    std::vector<double> skills = {1.0};
    for (double s : o.skills)
        if (s < 1.0) skills.push_back(s);
    for (int l : o.levels)
        for (double skill : skills)
            for (int run = 1; run <= o.runs; ++run)
                games.push_back(AutoplayBatch::level(l, static_cast<uint64_t>(run), skill));
    const auto results = AutoplayBatch(o.game).run(games, o.jobs);
    std::printf("level  flawless: crossed  median s  lowest energy");
    for (size_t i = 1; i < skills.size(); ++i) std::printf("  deaths@%.2f", skills[i]);
    std::printf("\n");
    size_t k = 0;
    for (int l : o.levels) {
        std::printf("%5d", l);
        for (size_t si = 0; si < skills.size(); ++si) {
            int deaths = 0, crossed = 0;
            std::vector<double> times;
            double low = 100;
            for (int run = 1; run <= o.runs; ++run) {
                const AutoplayBatch::Result& r = results[k++];
                const nlohmann::json* e = r.levelCrossed(l);
                if (e) {
                    times.push_back(e->value("seconds", 0.0));
                    low = std::min(low, e->value("minEnergy", 100.0));
                }
                crossed += e != nullptr;
                deaths += e == nullptr;
            }
            if (si == 0) {
                std::sort(times.begin(), times.end());
                const double median = times.empty() ? 0.0 : times[times.size() / 2];
                std::printf("  %12d/%-3d  %8.1f  %13.1f", crossed, o.runs, median, crossed ? low : 0.0);
            } else {
                std::printf("  %6d/%-3d", deaths, o.runs);
            }
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    Options o;
    parseList("1-160", o.blocks);
    parseList("1-16", o.levels);
    parseList(command == "game" ? "1-5" : "1-3", o.seeds);
    parseList("0.75,0.5,0.25", o.skills);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        bool ok = true;
        if (arg == "--blocks")
            ok = parseList(value, o.blocks);
        else if (arg == "--levels")
            ok = parseList(value, o.levels);
        else if (arg == "--seeds")
            ok = parseList(value, o.seeds);
        else if (arg == "--skills")
            ok = parseList(value, o.skills);
        else if (arg == "--skill") {
            char* end = nullptr;
            o.skill = std::strtod(value.c_str(), &end);
            ok = *end == '\0' && o.skill >= 0.0 && o.skill <= 1.0;
        } else if (arg == "--runs")
            o.runs = std::atoi(value.c_str());
        else if (arg == "--jobs")
            o.jobs = std::atoi(value.c_str());
        else if (arg == "--game")
            o.game = value;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "umbrawood-autoplay: bad option %s %s\n", arg.c_str(), value.c_str());
            return usage();
        }
    }
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.runs < 1) o.runs = 1;
    if (command == "sweep") return sweep(o);
    if (command == "game") return wholeGame(o);
    if (command == "difficulty") return difficulty(o);
    return usage();
}

/*
 * Plays each game in a child process and turns the trace it leaves behind into a result. The
 * static builders give the arguments of a game; run adds its own, gives the child a fresh
 * temporary folder, and keeps up to the allowed number of children going. When a child exits, its
 * trace is read into the result at the game's index and its folder is deleted, so the result is
 * what remains of the game. The lookups then search the events collected there.
 */
#include "autoplay/AutoplayBatch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace autoplay {

namespace {
// Stream formatting keeps the argument short: 0.5 becomes "0.5", where std::to_string would give
// "0.500000".
std::string number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X's in place, so it needs a
// writable, null-terminated copy of the pattern. An empty answer means that no folder was made.
std::string tempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/umbrawood-autoplay-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    return made ? made : "";
}

void readEvents(const std::string& path, AutoplayBatch::Result& r) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // A plain text search picks the candidate lines, so the rest of a long trace is never
        // parsed.
        const bool mine = line.find("\"autoplay\"") != std::string::npos;
        if (!mine && line.find("\"type\":\"run\"") == std::string::npos) continue;
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        // A line that is not valid JSON, such as one cut short when the game was killed, is
        // skipped without an exception.
        if (e.is_discarded()) continue;
        if (e.value("type", "") == "run") {
            r.runs.push_back(std::move(e));
            continue;
        }
        // The text search also lets through records that merely contain the word "autoplay", so
        // the type decides.
        if (e.value("type", "") != "autoplay") continue;
        // Copied before the move below empties e; with several end events the last one stays.
        if (e.value("event", "") == "end") r.end = e;
        r.events.push_back(std::move(e));
    }
}
}  // namespace

std::vector<nlohmann::json> AutoplayBatch::Result::of(const std::string& event) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : events)
        if (e.value("event", "") == event) out.push_back(e);
    return out;
}

// The pointer leads into events, so it holds only while this result lives and its events are
// unchanged. Block 7 needs both level 7 and the name "#7".
const nlohmann::json* AutoplayBatch::Result::blockCrossed(int block) const {
    for (const nlohmann::json& e : events)
        if (e.value("event", "") == "block" && e.value("level", -1) == block &&
            e.value("block", "") == "#" + std::to_string(block))
            return &e;
    return nullptr;
}

const nlohmann::json* AutoplayBatch::Result::levelCrossed(int level) const {
    for (const nlohmann::json& e : events)
        if (e.value("event", "") == "level" && e.value("level", -1) == level) return &e;
    return nullptr;
}

AutoplayBatch::Game AutoplayBatch::block(int n, uint64_t seed, double skill) {
    return Game{
        {"--test-mode", "--start-level", std::to_string(n), "--autoplay-until-level", std::to_string(n),
         "--seed", std::to_string(seed), "--autoplay-skill", number(skill), "--seconds", "180"},
        "block " + std::to_string(n) + " seed " + std::to_string(seed)};
}

AutoplayBatch::Game AutoplayBatch::level(int n, uint64_t seed, double skill) {
    return Game{{"--test-real-level-mode", "--start-level", std::to_string(n), "--autoplay-until-level",
                 std::to_string(n), "--seed", std::to_string(seed), "--autoplay-skill", number(skill),
                 "--seconds", "400"},
                "level " + std::to_string(n) + " seed " + std::to_string(seed)};
}

AutoplayBatch::Game AutoplayBatch::wholeGame(uint64_t seed, double skill) {
    return Game{{"--seed", std::to_string(seed), "--autoplay-skill", number(skill), "--seconds", "1500"},
                "game seed " + std::to_string(seed)};
}

std::vector<AutoplayBatch::Result> AutoplayBatch::run(const std::vector<Game>& games, int jobs) const {
    std::vector<Result> results(games.size());
    std::map<pid_t, std::pair<size_t, std::string>> running;  // pid -> (game, its folder)
    size_t next = 0;
    if (jobs < 1) jobs = 1;
    auto finish = [&](pid_t pid, int status) {
        auto it = running.find(pid);
        if (it == running.end()) return;
        Result& r = results[it->second.first];
        // A child that exits with 3 gives 3; one ended by a signal has no exit status and gives
        // -1.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        readEvents(it->second.second + "/trace.jsonl", r);
        std::error_code ec;
        std::filesystem::remove_all(it->second.second, ec);
        running.erase(it);
    };
    while (next < games.size() || !running.empty()) {
        while (next < games.size() && static_cast<int>(running.size()) < jobs) {
            const size_t i = next++;
            const std::string dir = tempDir();
            // The game is passed over, and its result keeps the default status of -1 and no
            // events.
            if (dir.empty()) continue;
            std::vector<std::string> args = {binary_,       "--headless", "--autoplay",        "--documents",
                                             dir + "/docs", "--trace",    dir + "/trace.jsonl"};
            args.insert(args.end(), games[i].args.begin(), games[i].args.end());
            std::vector<char*> argv;
            // argv points into the strings of args, so args must not change from here until the
            // spawn.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // Each game's own output would only interleave; its trace says what it did.
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            const int err = posix_spawn(&pid, binary_.c_str(), &files, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&files);
            if (err != 0) {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
                continue;
            }
            running[pid] = {i, dir};
        }
        // If every remaining start failed, there is no child to wait for.
        if (running.empty()) break;
        int status = 0;
        // Waits for whichever child ends first, so a short game frees its slot while longer ones
        // go on; finish ignores a pid that is not in the map.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        finish(pid, status);
    }
    return results;
}

}  // namespace autoplay

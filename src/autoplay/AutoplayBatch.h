#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace autoplay {

// Runs many headless autoplayed games, each as its own process of the game binary with its
// own documents folder, a few at a time, and collects what each autoplayer wrote to its trace.
// The sweep of the blocks, the whole-game proof and the difficulty report are built on it.
class AutoplayBatch {
public:
    struct Game {
        std::vector<std::string> args;  // besides --headless --autoplay --documents --trace
        std::string label;              // for reports
    };
    struct Result {
        int status = -1;  // exit status; -1 when the game could not be started or was killed
        // The trace's "autoplay" events, in order.
        std::vector<nlohmann::json> events;
        // The "end" event (empty when the run never ended, for instance at --seconds).
        nlohmann::json end;
        // The game's own "run" events (prepared, started, ended with its cause).
        std::vector<nlohmann::json> runs;
        // The events of that kind ("block", "level").
        std::vector<nlohmann::json> of(const std::string& event) const;
        // The "block" event of a block played on its own in the test mode (where its level has
        // its number), or the "level" event of a level: null when it was not crossed.
        const nlohmann::json* blockCrossed(int block) const;
        const nlohmann::json* levelCrossed(int level) const;
        bool ended() const { return !end.is_null(); }
        std::string cause() const { return ended() ? end.value("cause", "") : "unfinished"; }
    };

    explicit AutoplayBatch(std::string binary) : binary_(std::move(binary)) {}

    // Runs every game, at most jobs at once; results in the order of the games.
    std::vector<Result> run(const std::vector<Game>& games, int jobs) const;

    // The arguments of one block of the developer test mode, played on its own to its end.
    static Game block(int number, uint64_t seed, double skill = 1.0);
    // One shipped level from its start (with full energy), played to its end.
    static Game level(int number, uint64_t seed, double skill = 1.0);
    // The whole game from the home screen into the closing sequence.
    static Game wholeGame(uint64_t seed, double skill = 1.0);

private:
    std::string binary_;
};

}  // namespace autoplay

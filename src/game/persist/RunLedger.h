#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace game {

class Preferences;
class SQLiteManager;
class Score;
class User;

// The one place that records a run's end: the run's row in `score`, the player's best, last
// score and level in `user`, and the leaves and games counters in the preferences.
//
// The two files move together. The counters are written to the preferences first, with the
// run's rows beside them as a pending entry ("pending_runs"); then both rows go into the
// database in one transaction, and only then is the pending entry dropped. A process that dies
// between the two leaves the entry on disk, and the next start (finishPending) writes the rows
// that are missing, so either both files have the run or the next start finishes the job.
//
// A save that fails keeps everything in memory, is reported once (stderr, the log, and the
// player through onFailure) and is tried again at the next run's end, at the next preferences
// save and at exit (retry).
class RunLedger {
public:
    struct RunEnd {
        long long score = 0;
        double leaves = 0;
        // A run that ends in death or an empty meter counts as a game played; the closing
        // sequence after the last level does not.
        bool countsAsGame = true;
        bool addsLeaves = true;
    };

    // Over the records it writes; the game's is its context's.
    RunLedger(Preferences& prefs, SQLiteManager& db, Score& score, User& user);

    // Records the run's end (see above); answers whether it beat the best score.
    bool record(const RunEnd& run);
    // Writes what an earlier run's end left pending, in memory or on disk; answers whether
    // nothing is left pending.
    bool finishPending();
    // finishPending, then the preferences when they still differ from their file: the exit's
    // and the next save's retry.
    bool retry();

    // Whether the last attempt left something unsaved.
    bool failing() const { return failing_; }
    // Told once per failure (until a save succeeds again), with a line for the player; the
    // game shows it in its alert. Start-up sets it on the context's ledger.
    void setFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }

    static constexpr const char* kPendingKey = "pending_runs";
    static constexpr const char* kFailureText =
        "Your progress could not be saved. The game will try again.";

private:
    nlohmann::json pending();
    bool writeRow(const nlohmann::json& run, int earlierSame);
    void report(const std::string& what);

    Preferences& prefs() const { return prefs_; }
    SQLiteManager& db() const { return db_; }
    Score& score() const { return score_; }
    User& user() const { return user_; }

    Preferences& prefs_;
    SQLiteManager& db_;
    Score& score_;
    User& user_;
    bool failing_ = false;
    std::function<void(const std::string&)> onFailure_;
};

}  // namespace game

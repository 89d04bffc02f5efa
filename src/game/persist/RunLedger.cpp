/*
 * Turns a finished run into a pending entry in the preferences, then works through the pending
 * entries to bring the database up to date. record updates the user and the counters in memory,
 * appends the entry and calls finishPending, which saves the preferences, has writeRow store each
 * run in its own transaction, and removes the entries that are done. Since entries survive a
 * failed write, the same path serves new runs and leftovers, and writeRow must recognise a run
 * already stored.
 */
#include "game/persist/RunLedger.h"

#include <ctime>
#include <map>

#include "engine/Log.h"
#include "game/persist/Preferences.h"
#include "game/persist/SQLiteManager.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"

namespace game {

namespace {
// Only rows above the largest id known when the run ended count, so an older row with the same
// level and time is not mistaken for it.
constexpr const char* kFindRow =
    "SELECT count(*) AS n FROM score WHERE id > :after AND levelId = :levelId AND lastPlayed = :lastPlayed";

long long largestRowId(const Score& score) {
    long long largest = 0;
    for (const auto& [key, record] : score.records()) {
        auto it = record.find("id");
        if (it != record.end() && it->is_number_integer()) largest = std::max(largest, it->get<long long>());
    }
    return largest;
}

std::string sameKey(const nlohmann::json& run) {
    return run.value("levelId", "") + "\n" + run.value("lastPlayed", "");
}
}  // namespace

RunLedger::RunLedger(Preferences& prefs, SQLiteManager& db, Score& score, User& user)
    : prefs_(prefs), db_(db), score_(score), user_(user) {}

nlohmann::json RunLedger::pending() {
    // Kept as JSON text: the preferences are a flat table.
    const std::string text = prefs().getString(kPendingKey, "");
    if (text.empty()) return nlohmann::json::array();
    // With exceptions off, unreadable text parses to a discarded value, which is not an array and
    // so takes the branch below.
    nlohmann::json runs = nlohmann::json::parse(text, nullptr, false);
    if (!runs.is_array()) {
        engine::Log::error("preferences: `" + std::string(kPendingKey) + "` does not decode; the runs it held are lost");
        prefs().putValue(kPendingKey, nullptr);
        return nlohmann::json::array();
    }
    return runs;
}

bool RunLedger::record(const RunEnd& run) {
    int level = user().getCurrentLevel();
    if (level <= 0) level = 1;
    std::time_t now = std::time(nullptr);
    char when[64];
    std::strftime(when, sizeof(when), "%c", std::localtime(&now));

    long long best = user().getHighScore();
    const bool gotHighScore = best < run.score;
    if (gotHighScore) best = run.score;
    user().setHighScore(best);
    user().setNewScore(run.score);
    user().setCurrentLevel(level);

    if (run.addsLeaves) prefs().putValue("collected_leaves", prefs().getNumber("collected_leaves", 0) + run.leaves);
    if (run.countsAsGame) prefs().putValue("played_times", prefs().getNumber("played_times", 0) + 1);
    nlohmann::json runs = pending();
    runs.push_back({{"levelId", "#" + std::to_string(level)},
                    {"lastPlayed", when},
                    {"after", largestRowId(score())},
                    {"highScore", best},
                    {"newScore", run.score},
                    {"currentLevel", level}});
    // The replace handler swaps invalid UTF-8, which the locale's date text might hold, for a
    // substitute character; the default handler would throw.
    prefs().putValue(kPendingKey, runs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    finishPending();
    return gotHighScore;
}

bool RunLedger::writeRow(const nlohmann::json& run, int earlierSame) {
    // Already there when an earlier process wrote it and died before it could say so.
    std::vector<SQLiteManager::Record> rows;
    if (!db().query(kFindRow, run, rows, "findRun")) return false;
    // Two pending runs can share level, second and starting id. With one row stored, the first
    // finds 1 > 0 and is skipped, while the second finds 1 > 1 false and is written.
    if (!rows.empty() && rows.front().value("n", 0) > earlierSame) return true;
    if (!db().begin()) return false;
    Score::Record row = {{"levelId", run["levelId"]}, {"lastPlayed", run["lastPlayed"]}};
    // A leftover run may carry an older best, so the higher of the two is kept.
    user().setHighScore(std::max(user().getHighScore(), run.value("highScore", 0LL)));
    user().setNewScore(run.value("newScore", 0LL));
    user().setCurrentLevel(run.value("currentLevel", 1));
    if (!score().persist(row) || !user().persist() || !db().commit()) {
        db().rollback();
        return false;
    }
    return true;
}

bool RunLedger::finishPending() {
    nlohmann::json runs = pending();
    if (runs.empty()) {
        if (failing_ && !prefs().pendingCommit()) failing_ = false;
        return true;
    }
    // The counters and the pending rows reach the preferences file before the database hears
    // of the run: a database ahead of the preferences could not be told from a finished run.
    if (prefs().pendingCommit() && !prefs().save()) {
        report("the preferences");
        return false;
    }
    db().open();
    std::map<std::string, int> seen;
    size_t done = 0;
    for (; done < runs.size(); ++done) {
        const nlohmann::json& run = runs[done];
        // A malformed entry still counts as done, so it is dropped rather than blocking the runs
        // behind it.
        if (!run.is_object() || !run.value("levelId", nlohmann::json()).is_string()) continue;
        // Stops at the first failure to keep the runs in order: if the second of three fails, done
        // is 1 and the last two stay pending.
        if (!writeRow(run, seen[sameKey(run)]++)) break;
    }
    const bool all = done == runs.size();
    runs.erase(runs.begin(), runs.begin() + static_cast<long>(done));
    if (done > 0) {
        prefs().putValue(kPendingKey, runs.empty() ? nlohmann::json() : nlohmann::json(runs.dump()));
        // When this write fails the file still lists rows that are in, which the next start
        // finds and skips.
        prefs().save();
    }
    if (!all) {
        report("the database (" + db().lastError() + ")");
        return false;
    }
    if (!prefs().pendingCommit()) failing_ = false;
    return true;
}

bool RunLedger::retry() {
    bool ok = finishPending();
    // finishPending returns early when no run is pending, even if other values are unsaved, so
    // those are written here.
    if (prefs().pendingCommit() && !prefs().save()) {
        report("the preferences");
        ok = false;
    }
    return ok;
}

void RunLedger::report(const std::string& what) {
    if (failing_) return;
    failing_ = true;
    engine::Log::error("the run's end could not be saved to " + what +
                       "; it is kept and tried again at the next save and at exit");
    if (onFailure_) onFailure_(kFailureText);
}

}  // namespace game

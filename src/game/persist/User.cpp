/*
 * Holds one database row in memory: load() fills the fields, toRecord() rebuilds the row under the
 * same column names, and persist() writes it whole. The id links them: it stays 0 until a row is
 * read or inserted, and it chooses between insert and update.
 */
#include "game/persist/User.h"

namespace game {

namespace {
// A column read as a number: integers as they are, reals truncated, anything else (NULL, text)
// gives the fallback.
long long numberOr(const nlohmann::json& row, const char* column, long long fallback) {
    auto it = row.find(column);
    if (it == row.end()) return fallback;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_number_float()) {
        // The bounds lie just inside the range of long long, beyond which the cast is undefined:
        // 12.9 gives 12, 1e19 the fallback.
        const double d = it->get<double>();
        // Out of range (or NaN) has no integer to give.
        if (d > -9.2e18 && d < 9.2e18) return static_cast<long long>(d);
    }
    return fallback;
}

// A missing column reads as null, just like a stored NULL.
nlohmann::json valueOf(const nlohmann::json& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? nlohmann::json() : *it;
}
}  // namespace

User::User(SQLiteManager& db) : db_(db) {}

const RowStatements& User::statements() {
    static const RowStatements s(
        "user", "User",
        {"name", "email", "newScore", "highScore", "gold", "lastPlay", "lastAchievement", "currentLevel"});
    return s;
}

bool User::load() {
    db().open();
    std::optional<SQLiteManager::Record> row = db().queryFirst(kSelect, "selectUser");
    // Returns before any field is assigned, so earlier values survive.
    if (!row) return false;
    id_ = numberOr(*row, "id", 0);
    name_ = valueOf(*row, "name");
    email_ = valueOf(*row, "email");
    newScore_ = numberOr(*row, "newScore", 0);
    highScore_ = numberOr(*row, "highScore", 0);
    gold_ = numberOr(*row, "gold", 0);
    lastPlay_ = valueOf(*row, "lastPlay");
    lastAchievement_ = valueOf(*row, "lastAchievement");
    currentLevel_ = static_cast<int>(numberOr(*row, "currentLevel", 1));
    return true;
}

SQLiteManager::Record User::toRecord() const {
    return {
        {"id", id_},
        {"name", name_},
        {"email", email_},
        {"newScore", newScore_},
        {"highScore", highScore_},
        {"gold", gold_},
        {"lastPlay", lastPlay_},
        {"lastAchievement", lastAchievement_},
        {"currentLevel", currentLevel_},
    };
}

// The id is passed twice: its sign picks the statement, and the write can store a new row's id in
// it, turning the next call into an update.
bool User::persist() { return statements().write(db(), toRecord(), id_ > 0, id_); }

}  // namespace game

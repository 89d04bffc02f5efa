/*
 * Reads saved records from the database into a map keyed by level, and writes single records back.
 * load() rebuilds the map from the rows; persist() writes one record and adds it to the map only
 * after an insert. find() looks in the map alone, so it finds nothing until one of them has filled
 * it.
 */
#include "game/persist/Score.h"

#include "engine/Log.h"

namespace game {

namespace {
// Replacing invalid UTF-8 keeps dump() from throwing on damaged text.
std::string dumped(const nlohmann::json& v) {
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool hasRowId(const Score::Record& record) {
    auto it = record.find("id");
    return it != record.end() && it->is_number() && it->get<double>() > 0;
}
}  // namespace

Score::Score(SQLiteManager& db) : db_(db) {}

const RowStatements& Score::statements() {
    static const RowStatements s("score", "Score",
                                 {"levelId", "achieveGoldBags", "totalScore", "bonus", "lastPlayed"});
    return s;
}

std::optional<std::string> Score::keyOf(const Record& record) {
    auto it = record.find("levelId");
    if (it == record.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // A numeric 3 becomes "3", the same key as the text "3".
    return dumped(*it);
}

bool Score::load() {
    db().open();
    std::vector<Record> rows;
    const bool ok = db().query(kSelect, rows, "selectScores");
    records_.clear();
    for (Record& row : rows) {
        std::optional<std::string> key = keyOf(row);
        if (!key) {
            engine::Log::debug("Score: row " + dumped(row.value("id", nlohmann::json())) +
                               " has no levelId; not kept");
            continue;
        }
        records_[*key] = std::move(row);
    }
    return ok;
}

bool Score::persist(Record& record) {
    // Checked first, since setting "id" below would throw on an array or a string.
    if (!record.is_object()) {
        engine::Log::debug("Score: a run record must be an object");
        return false;
    }
    const bool update = hasRowId(record);
    long long id = 0;
    if (!statements().write(db(), record, update, id)) return false;
    if (update) return true;
    // Set before the copy into the map, so persisting either copy again updates the row.
    record["id"] = id;
    if (std::optional<std::string> key = keyOf(record)) records_[*key] = record;
    return true;
}

std::optional<Score::Record> Score::find(const std::string& levelId) const {
    auto it = records_.find(levelId);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace game

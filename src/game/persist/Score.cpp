/*
 * Keeps the rows of `score` in memory as a map keyed by levelId text. load() rebuilds the map from
 * the database, persist() writes one record and lets its id choose between update and insert, and
 * find() answers from the map without touching the database.
 */
#include "game/persist/Score.h"

#include "engine/Log.h"

namespace game {

namespace {
std::string dumped(const nlohmann::json& v) {
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A missing, null, text or zero id means the record has no row yet, so persist() inserts it.
bool hasRowId(const Score::Record& record) {
    auto it = record.find("id");
    return it != record.end() && it->is_number() && it->get<double>() > 0;
}
}  // namespace

Score::Score(SQLiteManager& db) : db_(db) {}

std::optional<std::string> Score::keyOf(const Record& record) {
    auto it = record.find("levelId");
    if (it == record.end() || it->is_null()) return std::nullopt;
    // Taken raw, since dumping a string would wrap it in quotes; a numeric 7 becomes "7" below.
    if (it->is_string()) return it->get<std::string>();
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
    if (!record.is_object()) {
        engine::Log::debug("Score: a run record must be an object");
        return false;
    }
    if (hasRowId(record)) return db().save(kUpdate, record, "updateScore").has_value();
    if (!db().save(kInsert, record, "insertScore")) return false;
    // Set before the map copies the record, so that persisting that copy later updates this row.
    record["id"] = db().getLastInsertedId();
    if (std::optional<std::string> key = keyOf(record)) records_[*key] = record;
    return true;
}

std::optional<Score::Record> Score::find(const std::string& levelId) const {
    auto it = records_.find(levelId);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace game

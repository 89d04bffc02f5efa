#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/persist/RowStatements.h"
#include "game/persist/SQLiteManager.h"

namespace game {

// The saved runs, one row of the table `score` each: `levelId` ("#" followed by the level),
// `achieveGoldBags`, `totalScore`, `bonus` and `lastPlayed`. In memory a map from `levelId` to
// the last record read or inserted with it.
class Score {
public:
    using Record = SQLiteManager::Record;

    // Ordered by id, so that of several rows with one levelId the newest is the one kept.
    static constexpr const char* kSelect = "SELECT * FROM score ORDER BY id";
    // Writes a whole run record.
    static const RowStatements& statements();

    // Over the database it reads and writes. Nothing is read until load(); the game's runs are
    // its context's, loaded at start.
    explicit Score(SQLiteManager& db);

    // Opens the database and reads every row into the map; later rows with the same levelId
    // replace earlier ones. Answers whether the query completed.
    bool load();

    // Writes a run record: the update statement when its `id` is above 0, otherwise the insert
    // statement, after which the record's `id` is the new row id and the map holds it under its
    // `levelId`. Fields the record lacks are stored as NULL. Answers whether the statement
    // completed; a failure is logged and the record is left as it was.
    bool persist(Record& record);

    const std::map<std::string, Record>& records() const { return records_; }
    // The record kept for levelId, or none.
    std::optional<Record> find(const std::string& levelId) const;

    // The map's key for a record: its levelId as text; none when it has none.
    static std::optional<std::string> keyOf(const Record& record);

private:
    SQLiteManager& db() const { return db_; }

    SQLiteManager& db_;
    std::map<std::string, Record> records_;
};

}  // namespace game

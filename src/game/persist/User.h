#pragma once

#include <nlohmann/json.hpp>

#include "game/persist/RowStatements.h"
#include "game/persist/SQLiteManager.h"

namespace game {

// The player's record: best score, score of the last saved run and current level, read from
// the first row of the table `user` and written back by persist(). The record in memory is the
// source of truth during play; the database is written only by persist().
//
// A table with no row leaves the record at its defaults (no id, scores 0, level 1); the first
// persist() inserts it.
class User {
public:
    static constexpr const char* kSelect = "SELECT * FROM user LIMIT 1";
    // Writes the whole record.
    static const RowStatements& statements();

    // Over the database it reads and writes. Nothing is read until load(); the game's record is
    // its context's, loaded at start.
    explicit User(SQLiteManager& db);

    // Opens the database and fills the record from the first row of `user`. Answers whether a
    // row was read; otherwise the record keeps its defaults.
    bool load();

    long long getId() const { return id_; }
    long long getHighScore() const { return highScore_; }
    void setHighScore(long long n) { highScore_ = n; }
    long long getNewScore() const { return newScore_; }
    void setNewScore(long long n) { newScore_ = n; }
    int getCurrentLevel() const { return currentLevel_; }
    void setCurrentLevel(int n) { currentLevel_ = n; }
    long long getGold() const { return gold_; }
    // True once a row has been read or inserted.
    bool hasRecord() const { return id_ > 0; }

    // Updates the row (id > 0) or inserts one and takes its id. Answers whether the statement
    // completed; a failure is logged and the record keeps its values. The preferences of a
    // run's end are the run ledger's (RunLedger), which calls this inside its transaction.
    bool persist();

    // The record as the statements bind it, by column name.
    SQLiteManager::Record toRecord() const;

private:
    SQLiteManager& db() const { return db_; }

    SQLiteManager& db_;
    long long id_ = 0;
    // Never set by the game: kept exactly as read (text or NULL) and written back.
    nlohmann::json name_;
    nlohmann::json email_;
    nlohmann::json lastPlay_;
    nlohmann::json lastAchievement_;
    long long newScore_ = 0;
    long long highScore_ = 0;
    long long gold_ = 0;
    int currentLevel_ = 1;
};

}  // namespace game

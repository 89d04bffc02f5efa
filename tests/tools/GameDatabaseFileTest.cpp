// The database shipped with the game (asset/saws.sqlite): its two tables, the one player row,
// and that every statement the game runs prepares against it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "AssetTestSupport.h"

namespace {

using namespace assettest;

class GameDatabaseFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open_v2((assetDir() / "saws.sqlite").string().c_str(), &db_, SQLITE_OPEN_READONLY,
                                  nullptr),
                  SQLITE_OK);
    }
    // Runs even when SetUp fails. SQLite usually hands out a connection even if opening fails, and
    // that must be closed too; closing a null one does nothing.
    void TearDown() override { sqlite3_close(db_); }

    struct Column {
        std::string name, type;
        bool primaryKey;
    };
    // Lists a table's columns from table_info, whose result fields 1, 2 and 5 are the name, the
    // declared type and the position in the primary key, counted from 1. An unknown table gives no
    // rows and so an empty list. The texts are copied into strings because SQLite's pointers
    // expire at the next step.
    std::vector<Column> columns(const std::string& table) {
        std::vector<Column> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                           sqlite3_column_int(st, 5) == 1});
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db_ = nullptr;
};

TEST_F(GameDatabaseFile, TablesHaveTheGamesColumns) {
    const struct {
        const char* table;
        std::set<std::string> columns;
    } tables[] = {
        {"user",
         {"id", "name", "email", "newScore", "highScore", "gold", "lastPlay", "lastAchievement",
          "currentLevel"}},
        {"score", {"id", "levelId", "achieveGoldBags", "totalScore", "bonus", "lastPlayed"}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        std::set<std::string> names;
        for (const Column& c : columns(t.table)) {
            names.insert(c.name);
            // The id is the table's integer row id, so an inserted row's id can be read back.
            if (c.name == "id") {
                EXPECT_TRUE(c.primaryKey);
                // SQLite makes a column an alias of the row id only for the exact type INTEGER; a
                // primary key declared INT would not be one.
                EXPECT_EQ(c.type, "INTEGER");
            }
        }
        // Also catches a table without an id column, for which the checks in the loop would not
        // run.
        EXPECT_EQ(names, t.columns);
    }
}

TEST_F(GameDatabaseFile, HoldsOnePlayerAndNoRuns) {
    sqlite3_stmt* st = nullptr;
    // The subqueries count whole tables, so LIMIT 1 does not hide a second player. With no player
    // at all the step below returns no row and the test stops there.
    ASSERT_EQ(sqlite3_prepare_v2(db_,
                                 "SELECT id, highScore, currentLevel, (SELECT COUNT(*) FROM user), "
                                 "(SELECT COUNT(*) FROM score) FROM user LIMIT 1",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    // Reading a NULL as an integer also gives 0, so the type is checked apart from the value.
    EXPECT_EQ(sqlite3_column_type(st, 1), SQLITE_INTEGER);
    EXPECT_EQ(sqlite3_column_int(st, 1), 0);
    EXPECT_EQ(sqlite3_column_int(st, 2), 1);
    EXPECT_EQ(sqlite3_column_int(st, 3), 1);
    EXPECT_EQ(sqlite3_column_int(st, 4), 0);
    sqlite3_finalize(st);
}

TEST_F(GameDatabaseFile, TheGamesStatementsPrepare) {
    const char* statements[] = {
        "SELECT * FROM user LIMIT 1",
        "SELECT * FROM score",
        "UPDATE user SET name = :name, email = :email, newScore = :newScore, highScore = :highScore, gold = "
        ":gold, "
        "lastPlay = :lastPlay, lastAchievement = :lastAchievement, currentLevel = :currentLevel WHERE id = "
        ":id",
        "INSERT INTO user (name, email, newScore, highScore, gold, lastPlay, lastAchievement, currentLevel) "
        "VALUES (:name, :email, :newScore, :highScore, :gold, :lastPlay, :lastAchievement, :currentLevel)",
        "UPDATE score SET levelId = :levelId, achieveGoldBags = :achieveGoldBags, totalScore = :totalScore, "
        "bonus = :bonus, lastPlayed = :lastPlayed WHERE id = :id",
        "INSERT INTO score (levelId, achieveGoldBags, totalScore, bonus, lastPlayed) "
        "VALUES (:levelId, :achieveGoldBags, :totalScore, :bonus, :lastPlayed)",
    };
    for (const char* sql : statements) {
        sqlite3_stmt* st = nullptr;
        // Preparing resolves table and column names but changes nothing, so the updates and
        // inserts compile on a read-only connection with their parameters unbound. A failure does
        // not end the loop, and the remaining statements are still tried.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(st);
    }
}

TEST_F(GameDatabaseFile, AnInsertedRunReadsBackItsId) {
    TempDir dir;
    // The insert needs a writable file, and the shipped one must keep its empty score table.
    fs::path copy = dir.path() / "saws.sqlite";
    fs::copy_file(assetDir() / "saws.sqlite", copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO score (levelId, lastPlayed) VALUES ('#1', '2024-01-01 10:00:00')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Read straight after the insert, since a later insert on this connection would replace the
    // value.
    sqlite3_int64 id = sqlite3_last_insert_rowid(db);
    sqlite3_stmt* st = nullptr;
    // Needs no WHERE clause because the score table is shipped empty, which leaves the inserted
    // row as the only one.
    sqlite3_prepare_v2(db, "SELECT id, levelId FROM score", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(st, 0), id);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "#1");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

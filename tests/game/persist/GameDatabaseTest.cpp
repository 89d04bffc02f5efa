/*
 * Drives the player and score records through real SQLite files in a temporary folder: a shipped
 * database is copied to a working copy at the first load, and records then read and write that
 * copy through one manager. The tests check outcomes from three sides: the records in memory, the
 * file read by a separate SQLite connection, and the trace of save events. Later tests start from
 * bad conditions, such as a closed, damaged or missing database, a stray journal or invalid text,
 * and check that the answers are plain failures or repaired values. A test that needs a trace
 * opens it before the manager runs, since its exact list of save events is compared.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../TestSupport.h"
#include "PersistenceTestSupport.h"
#include "engine/Files.h"
#include "game/core/GameContext.h"
#include "game/persist/RunLedger.h"
#include "game/persist/SQLiteManager.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"
#include "game/persist/Preferences.h"

using game::Preferences;
using game::Score;
using game::SQLiteManager;
using game::User;
using nlohmann::json;
using namespace persistence_testing;

namespace {
using Saves = std::vector<std::pair<std::string, bool>>;

// A documents folder and a shipped database beside it.
struct Folder {
    // Must stay declared before shipped: members are initialised in declaration order, and shipped
    // builds its path from docs.root(). The two databases share a file name but lie in different
    // folders, root/res/asset and root/docs.
    TempDocuments docs;
    std::string shipped = makeShippedDatabase(docs.root() + "/res/asset/saws.sqlite");
    std::string working() const { return docs.file("saws.sqlite"); }
};

// What the game does at the end of a run: one run row, then the player record.
long long endRun(const Folder& f, long long runScore, const std::string& lastPlayed) {
    // Each call builds its own manager and records, so a second run has to find the first one's
    // results in the file and not in memory. db comes before user and score because both are
    // constructed over it.
    SQLiteManager db(f.shipped);
    Preferences prefs;
    User user(db);
    Score score(db);
    user.load();
    score.load();
    // The record carries no id, which is what makes persist add a row; the new row's id is written
    // back into run. With the shipped player at level 2 the levelId is "#2".
    Score::Record run = {{"levelId", "#" + std::to_string(user.getCurrentLevel())},
                         {"lastPlayed", lastPlayed}};
    EXPECT_TRUE(score.persist(run));
    EXPECT_EQ(score.find(run["levelId"])->at("id"), run["id"]);
    // The best score only rises, while the last score is set on every run. Against a best of 120,
    // a run of 10 stores 120 and 10, and a run of 300 stores 300 and 300.
    if (runScore > user.getHighScore()) user.setHighScore(runScore);
    user.setNewScore(runScore);
    EXPECT_TRUE(user.persist());
    return run["id"].get<long long>();
}
}  // namespace

TEST(GameDatabase, FirstStartCopiesTheShippedDatabaseAndReadsItsPlayer) {
    Folder f;
    TraceCapture trace(f.docs.root());
    SQLiteManager db(f.shipped);
    Preferences prefs;
    User user(db);
    // Constructing the manager and the records touches no file; the working copy appears with the
    // first load.
    EXPECT_FALSE(exists(f.working()));
    ASSERT_TRUE(user.load());
    EXPECT_TRUE(db.isOpen());
    // Equal bytes show that opening and reading the fresh copy wrote nothing into it.
    EXPECT_EQ(readBytes(f.working()), readBytes(f.shipped));
    EXPECT_FALSE(exists(f.working() + ".tmp"));
    EXPECT_EQ(user.getId(), 3);
    EXPECT_EQ(user.getHighScore(), 120);
    EXPECT_EQ(user.getNewScore(), 40);
    EXPECT_EQ(user.getGold(), 7);
    EXPECT_EQ(user.getCurrentLevel(), 2);
    // A single event is expected, so copying and opening must not report themselves as saves.
    EXPECT_EQ(trace.saves(), (Saves{{"selectUser", true}}));
}

TEST(GameDatabase, TheDefaultShippedCopyIsTheResourceAsset) {
    // Only the path is asked for and the database is never opened, so this needs no documents
    // folder.
    SQLiteManager db;
    EXPECT_EQ(db.shippedPath(), engine::Files::resourcePath("asset/saws.sqlite"));
}

TEST(GameDatabase, TwoRunsAddTwoScoreRowsAndTheMapKeepsTheSecond) {
    Folder f;
    // Neither run changes the player's level, so both rows get levelId "#2" and compete for one
    // key in the map.
    const long long first = endRun(f, 10, "Mon May  6 10:00:00 2024");
    const long long second = endRun(f, 300, "Mon May  6 10:05:00 2024");
    EXPECT_NE(first, second);

    auto rows = sqlRows(f.working(), "SELECT * FROM score ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["id"], first);
    EXPECT_EQ(rows[1]["id"], second);
    for (const auto& row : rows) {
        EXPECT_EQ(row["levelId"], "#2");
        // The run record holds just levelId and lastPlayed; the columns it lacks must come out as
        // NULL, not as zero.
        EXPECT_TRUE(row["achieveGoldBags"].is_null());
        EXPECT_TRUE(row["totalScore"].is_null());
        EXPECT_TRUE(row["bonus"].is_null());
    }

    // A new manager and new records, so what follows is read back from the file.
    SQLiteManager db(f.shipped);
    Score score(db);
    ASSERT_TRUE(score.load());
    // Two rows give one record because the map is keyed by levelId and the later row replaces the
    // earlier. A history of all runs has to be read from the table.
    ASSERT_EQ(score.records().size(), 1u);
    ASSERT_TRUE(score.find("#2"));
    EXPECT_EQ(score.find("#2")->at("id"), second);
    EXPECT_EQ(score.find("#2")->at("lastPlayed"), "Mon May  6 10:05:00 2024");

    User user(db);
    ASSERT_TRUE(user.load());
    // The first run of 10 left the shipped best of 120 alone; the second, 300, raised it.
    EXPECT_EQ(user.getHighScore(), 300);
    EXPECT_EQ(user.getNewScore(), 300);
    EXPECT_EQ(sqlRows(f.working(), "SELECT id FROM user").size(), 1u);
}

TEST(GameDatabase, ARunBelowTheBestLeavesTheBestAndSetsTheLastScore) {
    Folder f;
    endRun(f, 50, "then");
    auto row = sqlRows(f.working(), "SELECT highScore, newScore FROM user")[0];
    EXPECT_EQ(row["highScore"], 120);
    EXPECT_EQ(row["newScore"], 50);
}

TEST(GameDatabase, ColumnsThatAreNotNumbersReadAsTheirDefaults) {
    // values is pasted into the INSERT as SQL text, so its order must match the column list below;
    // the numbers after it are what the getters should answer.
    struct Case {
        const char* values;  // newScore, highScore, gold, currentLevel
        long long newScore, highScore, gold;
        int level;
    };
    // The INTEGER columns convert on insert where nothing is lost: '41' is stored as 41 and 3.0 as
    // 3. 12.7 stays a real and is cut to 12 when read, 99.2 to 99. NULL and text such as 'x' fall
    // back to the defaults, 0 for scores and gold and 1 for the level.
    const std::vector<Case> cases = {
        {"NULL, NULL, NULL, NULL", 0, 0, 0, 1},   {"5, 6, 7, 8", 5, 6, 7, 8},
        {"'x', 'y', 'z', 'w'", 0, 0, 0, 1},       {"12.7, 99.2, 1.5, 3.0", 12, 99, 1, 3},
        {"'41', '42', '43', '4'", 41, 42, 43, 4},  // numeric text takes the column's integer type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // A folder per case, so that no working copy from the case before is found and read
        // instead of this one's values.
        TempDocuments docs;
        const std::string shipped = makeShippedDatabase(
            docs.root() + "/saws.sqlite",
            std::string("INSERT INTO user (id, newScore, highScore, gold, currentLevel) VALUES (1, ") +
                c.values + ");");
        SQLiteManager db(shipped);
        User user(db);
        ASSERT_TRUE(user.load());
        EXPECT_EQ(user.getNewScore(), c.newScore);
        EXPECT_EQ(user.getHighScore(), c.highScore);
        EXPECT_EQ(user.getGold(), c.gold);
        EXPECT_EQ(user.getCurrentLevel(), c.level);
    }
}

TEST(GameDatabase, PersistUpdatesThePlayerRowInPlaceAndLeavesThePreferencesToTheRunLedger) {
    Folder f;
    TraceCapture trace(f.docs.root());
    SQLiteManager db(f.shipped);
    Preferences prefs;
    User user(db);
    ASSERT_TRUE(user.load());
    user.setHighScore(500);
    user.setNewScore(300);
    // Changed in memory alone, to show below that persisting the player does not carry it to disk.
    prefs.putValue("musicOn", false);
    ASSERT_TRUE(user.persist());
    EXPECT_EQ(user.getId(), 3);

    auto rows = sqlRows(f.working(), "SELECT * FROM user");
    ASSERT_EQ(rows.size(), 1u);
    // The whole row is compared, so a column that User loads but fails to write back, such as name
    // or lastPlay, would show up as a difference.
    const json expected = {{"id", 3},
                           {"name", "ann"},
                           {"email", nullptr},
                           {"newScore", 300},
                           {"highScore", 500},
                           {"gold", 7},
                           {"lastPlay", "2024-05-01 10:00"},
                           {"lastAchievement", nullptr},
                           {"currentLevel", 2}};
    EXPECT_EQ(rows[0], expected);
    // The run ledger writes the preferences of a run's end, once; the player row alone does not.
    EXPECT_FALSE(exists(f.docs.file("bk.a")));
    EXPECT_EQ(trace.saves(), (Saves{{"selectUser", true}, {"updateUser", true}}));
}

TEST(GameDatabase, AnEmptyPlayerTableGetsItsRowAtTheFirstPersist) {
    TempDocuments docs;
    const std::string shipped = makeShippedDatabase(docs.root() + "/saws.sqlite", "");
    TraceCapture trace(docs.root());
    SQLiteManager db(shipped);
    Preferences prefs;
    User user(db);
    // False here means that no row was found, not that the statement failed: the trace at the end
    // lists selectUser as ok.
    EXPECT_FALSE(user.load());
    EXPECT_FALSE(user.hasRecord());
    EXPECT_EQ(user.getHighScore(), 0);
    EXPECT_EQ(user.getCurrentLevel(), 1);
    user.setHighScore(25);
    ASSERT_TRUE(user.persist());
    EXPECT_TRUE(user.hasRecord());

    auto rows = sqlRows(docs.file("saws.sqlite"), "SELECT id, highScore, currentLevel FROM user");
    ASSERT_EQ(rows.size(), 1u);
    // The insert's new id has to reach the record, because the next persist uses it to update that
    // row and not add a second one.
    EXPECT_EQ(rows[0]["id"], user.getId());
    EXPECT_EQ(rows[0]["highScore"], 25);
    EXPECT_EQ(rows[0]["currentLevel"], 1);
    user.setNewScore(5);
    ASSERT_TRUE(user.persist());
    EXPECT_EQ(sqlRows(docs.file("saws.sqlite"), "SELECT id FROM user").size(), 1u);
    EXPECT_EQ(trace.saves(), (Saves{{"selectUser", true}, {"insertUser", true}, {"updateUser", true}}));
}

TEST(GameDatabase, ARunRecordWithAnIdIsUpdatedNotAdded) {
    Folder f;
    SQLiteManager db(f.shipped);
    Score score(db);
    ASSERT_TRUE(score.load());
    Score::Record run = {{"levelId", "#4"}, {"lastPlayed", "a"}, {"bonus", 9}};
    ASSERT_TRUE(score.persist(run));
    // run holds the id from the first persist, and that id turns the second persist into an
    // update.
    run["lastPlayed"] = "b";
    // The update covers every column, so leaving bonus out clears the stored 9. A caller that
    // wants to keep a value must pass the complete record.
    run.erase("bonus");
    ASSERT_TRUE(score.persist(run));
    auto rows = sqlRows(f.working(), "SELECT * FROM score");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["lastPlayed"], "b");
    EXPECT_TRUE(rows[0]["bonus"].is_null()) << "a field the record lacks is bound as NULL";
}

TEST(GameDatabase, ValuesAreBoundAsParametersAndStoredVerbatim) {
    Folder f;
    SQLiteManager db(f.shipped);
    Score score(db);
    ASSERT_TRUE(score.load());
    // Pasted into the statement, the quote would end the literal and the rest would run as a
    // second statement that drops the table.
    const std::string hostile = "#1'); DROP TABLE score; --";
    // Holds both kinds of quote and both forms of placeholder, :lastPlayed and ?, so any
    // substitution inside the value would change the stored text.
    const std::string quoted = "it's \"now\" :lastPlayed ?";
    Score::Record run = {{"levelId", hostile}, {"lastPlayed", quoted}};
    ASSERT_TRUE(score.persist(run));
    auto rows = sqlRows(f.working(), "SELECT levelId, lastPlayed FROM score");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["levelId"], hostile);
    EXPECT_EQ(rows[0]["lastPlayed"], quoted);
}

TEST(GameDatabase, StatementsFailQuietlyWithTheReasonWhenTheDatabaseIsNotOpen) {
    struct Case {
        const char* name;
        bool openThenClose;
        const char* reason;
    };
    for (const Case& c :
         {Case{"never opened", false, "DB not load"}, Case{"closed", true, "DB is not opened"}}) {
        SCOPED_TRACE(c.name);
        Folder f;
        // The reason is written to the debug log, which has to be on for the trace to contain it.
        DebugLogOn debug;
        TraceCapture trace(f.docs.root());
        SQLiteManager db(f.shipped);
        if (c.openThenClose) {
            ASSERT_TRUE(db.open());
            // Closing is final for this manager: open() then answers false, and statements give a
            // different reason from that of a manager never opened.
            db.close();
            EXPECT_FALSE(db.open()) << "opened once per process";
        }
        Score score(db);
        Score::Record run = {{"levelId", "#1"}};
        EXPECT_FALSE(score.persist(run));
        // Without an id the record still counts as new, so a later persist would insert it and not
        // update a row that does not exist.
        EXPECT_FALSE(run.contains("id"));
        EXPECT_EQ(db.lastError(), c.reason);
        // The same insert sent straight to the manager, past Score; this is why insertScore
        // appears twice in the expected events.
        EXPECT_EQ(db.save(Score::statements().insert(), run, "insertScore"), std::nullopt);
        EXPECT_TRUE(db.query(Score::kSelect, "selectScores").empty());
        EXPECT_EQ(db.queryFirst(User::kSelect, "selectUser"), std::nullopt);
        EXPECT_EQ(db.getLastInsertedId(), 0);
        EXPECT_TRUE(trace.logged(c.reason));
        EXPECT_EQ(trace.saves(), (Saves{{"insertScore", false},
                                        {"insertScore", false},
                                        {"selectScores", false},
                                        {"selectUser", false}}));
    }
}

TEST(GameDatabase, AStatementThatDoesNotCompleteIsLoggedAndAnsweredWithNone) {
    Folder f;
    DebugLogOn debug;
    TraceCapture trace(f.docs.root());
    SQLiteManager db(f.shipped);
    // Opened directly, as no record is loaded here that would open it.
    ASSERT_TRUE(db.open());
    EXPECT_EQ(db.save("INSERT INTO nowhere (a) VALUES (:a)", {{"a", 1}}, "insertNowhere"), std::nullopt);
    EXPECT_NE(db.lastError().find("no such table"), std::string::npos) << db.lastError();
    EXPECT_TRUE(trace.logged("no such table"));
    // A unique id taken twice fails at the step, not at the prepare.
    EXPECT_EQ(db.save("INSERT INTO user (id) VALUES (:id)", {{"id", 3}}, "insertUser"), std::nullopt);
    // Id 3 is already the shipped player's, so the statement prepares well and its step breaks the
    // primary key.
    EXPECT_NE(db.lastError().find("UNIQUE"), std::string::npos) << db.lastError();
    // Success is the step's own result code, wrapped in the optional. It also shows that the two
    // failures before it left the connection usable.
    EXPECT_EQ(db.save(User::statements().update(), {{"id", 3}, {"highScore", 1}}, "updateUser"),
              std::optional<int>(SQLITE_DONE));
    EXPECT_EQ(trace.saves(), (Saves{{"insertNowhere", false}, {"insertUser", false}, {"updateUser", true}}));
}

TEST(GameDatabase, ADamagedWorkingCopyIsMovedAsideAndCopiedAfresh) {
    struct Case {
        const char* name;
        std::string sql;    // made as a database when set
        std::string bytes;  // written as they are otherwise
    };
    // Damage comes in several depths. SQLite opens a file of no bytes as an empty database, and
    // the two made from SQL are valid ones that lack one or both of the game's tables, so a
    // successful open proves nothing and the tables must be looked for. The last case has a
    // correct 16-byte header, its length given so that the closing zero byte is kept, and garbage
    // up to 4096 bytes.
    const std::vector<Case> cases = {
        {"text", "", "this is not a database, only a few words standing where one should be"},
        {"empty file", "", ""},
        {"no tables", "CREATE TABLE other (a);", ""},
        {"player table only", "CREATE TABLE user (id INTEGER PRIMARY KEY, highScore INTEGER);", ""},
        {"header of a database, then garbage", "",
         std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        if (!c.sql.empty())
            makeDatabase(f.working(), c.sql);
        else
            writeBytes(f.working(), c.bytes);
        // Taken before the load, which moves the file away; the kept copy is compared with it byte
        // for byte.
        const std::string damaged = readBytes(f.working());
        TraceCapture trace(f.docs.root());
        SQLiteManager db(f.shipped);
        User user(db);
        ASSERT_TRUE(user.load());
        EXPECT_EQ(user.getHighScore(), 120);
        EXPECT_TRUE(db.isOpen());
        ASSERT_TRUE(exists(f.working() + ".damaged"));
        EXPECT_EQ(readBytes(f.working() + ".damaged"), damaged);
        EXPECT_EQ(readBytes(f.working()), readBytes(f.shipped));
        // Logged as an error, so it reaches the trace without the debug log being switched on
        // here.
        EXPECT_TRUE(trace.logged("kept as", "error"));
    }
}

TEST(GameDatabase, WithNoUsableDatabaseEveryStatementFailsAndPlayGoesOn) {
    struct Case {
        const char* name;
        bool damagedWorkingCopy;
    };
    for (const Case& c : {Case{"first start", false}, Case{"damaged working copy", true}}) {
        SCOPED_TRACE(c.name);
        TempDocuments docs;
        if (c.damagedWorkingCopy) writeBytes(docs.file("saws.sqlite"), "damaged");
        DebugLogOn debug;
        TraceCapture trace(docs.root());
        // No file lies at this path, so there is nothing to copy from in either case.
        SQLiteManager db(docs.root() + "/no/shipped/saws.sqlite");
        Preferences prefs;
        User user(db);
        Score score(db);
        EXPECT_FALSE(user.load());
        EXPECT_TRUE(trace.logged("Source database is empty"));
        EXPECT_FALSE(score.load());
        EXPECT_FALSE(db.isOpen());
        // A failed copy must leave no file under the working name, while a damaged one is still
        // moved aside although nothing can replace it.
        EXPECT_FALSE(exists(docs.file("saws.sqlite")));
        EXPECT_EQ(exists(docs.file("saws.sqlite.damaged")), c.damagedWorkingCopy);
        EXPECT_EQ(user.getHighScore(), 0);
        EXPECT_EQ(user.getCurrentLevel(), 1);
        Score::Record run = {{"levelId", "#1"}};
        EXPECT_FALSE(score.persist(run));
        user.setHighScore(9);
        EXPECT_FALSE(user.persist());
        EXPECT_EQ(user.getHighScore(), 9) << "the record keeps its values";
        EXPECT_EQ(db.lastError(), "DB not load");
        // A run's end without a database still saves its preferences, and says the rest failed.
        game::RunLedger ledger(prefs, db, score, user);
        // 40 is the run's score and 3 its leaves. The counters go to the preferences file and
        // land, the rows for the database do not, so the ledger reports that it is failing.
        ledger.record({40, 3, true, true});
        EXPECT_TRUE(ledger.failing());
        EXPECT_EQ(readJson(docs.file("bk.a"))["played_times"], json(1)) << "the preferences are saved all the same";
        EXPECT_TRUE(trace.logged("could not be saved to the database", "error"));
    }
}

TEST(GameDatabase, AJournalLeftWithoutItsDatabaseIsNotPlayedIntoTheFreshCopy) {
    Folder f;
    // A journal another database left in the middle of a transaction, standing where the working
    // copy's own would: played back, it would write that database's pages into the fresh copy.
    const std::string other = f.docs.root() + "/other.sqlite";
    // Best 999 and level 9 differ from the shipped 120 and 2, so pages played back from this
    // database would show in the checks below.
    makeShippedDatabase(
        other, "INSERT INTO user (id, newScore, highScore, gold, currentLevel) VALUES (1, 0, 999, 0, 9);");
    ASSERT_TRUE(copyInTheMiddleOfATransaction(other, f.working() + ".other"));
    ASSERT_TRUE(exists(f.working() + ".other-journal"));
    // SQLite looks for a journal under the database's name plus "-journal", so this name ties it
    // to a working copy that does not exist yet.
    std::filesystem::rename(f.working() + ".other-journal", f.working() + "-journal");
    const std::string journal = readBytes(f.working() + "-journal");

    SQLiteManager db(f.shipped);
    User user(db);
    ASSERT_TRUE(user.load());
    EXPECT_EQ(user.getHighScore(), 120);
    EXPECT_EQ(user.getCurrentLevel(), 2);
    EXPECT_EQ(sqlRows(f.working(), "PRAGMA integrity_check")[0].begin().value(), "ok");
    // The journal has to be gone from this name before the copy is opened, and like a damaged
    // database it is kept, not deleted.
    EXPECT_FALSE(exists(f.working() + "-journal"));
    EXPECT_EQ(readBytes(f.working() + "-journal.damaged"), journal);
}

TEST(GameDatabase, TheContextsRecordsAndItsLedgerWorkOnOneDatabaseAndOneFolder) {
    Folder f;
    // The context copies the shipped database from the resource directory.
    const std::string resources = engine::Files::resourceDir();
    // The folder's shipped database lies under res/asset, so with res as the resource directory
    // the default shipped path leads to it. The setting is global, hence the old value is put back
    // at the end, after the context is gone.
    engine::Files::setResourceDir(f.docs.root() + "/res");
    {
        testing_support::Clocked clock;
        game::GameContext context(clock.rt, f.docs.path());
        context.loadRecords();
        EXPECT_TRUE(context.database().isOpen());
        EXPECT_EQ(context.database().workingPath(), f.working());
        EXPECT_EQ(context.user().getHighScore(), 120);
        ASSERT_TRUE(context.user().persist());
        // The ledger runs over the same records.
        context.ledger().record({130, 2, true, true});
        // The context's own User shows the new best, 130 over 120, without a reload, so the ledger
        // works on that object and not on a copy.
        EXPECT_EQ(context.user().getHighScore(), 130);
        EXPECT_EQ(sqlRows(f.working(), "SELECT highScore FROM user")[0]["highScore"], 130);
        EXPECT_TRUE(context.score().find("#" + std::to_string(context.user().getCurrentLevel())));
        EXPECT_TRUE(exists(f.docs.file("bk.a")));
    }
    engine::Files::setResourceDir(resources);
}

TEST(GameDatabase, RowsWithBytesThatAreNotTextStillLoadAndRunsStillSave) {
    // A working copy damaged from outside: an id that is text holding invalid UTF-8, beside a row
    // with no levelId and a levelId that is invalid UTF-8 too. Reading it used to throw at every
    // run's end.
    Folder f;
    // Both tables exist, so this file counts as usable and is not replaced. score.id is plain TEXT
    // without a key here, which lets it hold an id that is not a number.
    makeDatabase(f.working(),
                 "CREATE TABLE user (id INTEGER PRIMARY KEY, name TEXT, email TEXT, newScore INTEGER, highScore "
                 "INTEGER, gold INTEGER, lastPlay TEXT, lastAchievement TEXT, currentLevel INTEGER);"
                 "CREATE TABLE score (id TEXT, levelId TEXT, achieveGoldBags INTEGER, totalScore INTEGER, bonus "
                 "INTEGER, lastPlayed TEXT);"
                 "INSERT INTO user (id, name) VALUES (1, CAST(X'C3FF41' AS TEXT));"
                 "INSERT INTO score (id, levelId) VALUES (CAST(X'C3FF' AS TEXT), NULL);"
                 "INSERT INTO score (id, levelId) VALUES (7, CAST(X'23C0' AS TEXT));");
    SQLiteManager db(f.shipped);
    Preferences prefs;
    User user(db);
    Score score(db);
    ASSERT_TRUE(user.load());
    ASSERT_TRUE(score.load());
    // Kept under its repaired text, and every record can be written out as JSON.
    ASSERT_EQ(score.records().size(), 1u);
    // The bytes are 23 C0: 23 is "#", and C0 is not valid UTF-8, so it becomes the replacement
    // character U+FFFD, encoded EF BF BD. The row without a levelId has no key and is left out,
    // which leaves one record.
    EXPECT_EQ(score.records().begin()->first, "#\xEF\xBF\xBD");
    // By default dump() throws on a string that is not valid UTF-8, so this fails if any loaded
    // text kept its raw bytes.
    EXPECT_NO_THROW(nlohmann::json(score.records()).dump());
    EXPECT_NO_THROW(user.toRecord().dump());
    Score::Record run = {{"levelId", "#1"}, {"lastPlayed", "now"}};
    // Writing must work in the same damaged file too, for a new run as well as for the player
    // whose name was repaired.
    EXPECT_TRUE(score.persist(run));
    EXPECT_TRUE(user.persist());
}

// The end of a run lands in both the preferences and the database, or is finished later: on a
// full disk, after a kill between the two, and when the disk has room again.

#include <gtest/gtest.h>

#include <string>

#include "DiskFull.h"
#include "PersistenceTestSupport.h"
#include "game/persist/Preferences.h"
#include "game/persist/RunLedger.h"
#include "game/persist/SQLiteManager.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"

using game::Preferences;
using game::RunLedger;
using game::Score;
using game::SQLiteManager;
using game::User;
using nlohmann::json;
using namespace persistence_testing;

namespace {
using Saves = std::vector<std::pair<std::string, bool>>;

// One start of the game over the same folder: its own stores, read from the files.
struct Start {
    SQLiteManager db;
    Preferences prefs;
    User user{db};
    Score score{db};
    RunLedger ledger{prefs, db, score, user};
    explicit Start(const std::string& shipped) : db(shipped) {
        user.load();
        score.load();
    }
};

struct Folder {
    TempDocuments docs;
    std::string shipped = makeShippedDatabase(docs.root() + "/res/asset/saws.sqlite");
    long long runs() const { return sqlRows(docs.file("saws.sqlite"), "SELECT id FROM score").size(); }
    json user() const { return sqlRows(docs.file("saws.sqlite"), "SELECT * FROM user")[0]; }
    json prefs() const { return readJson(docs.file("bk.a")); }
};
}  // namespace

TEST(RunLedger, ARunsEndWritesTheRowsAndTheCountersOnceAndLeavesNothingPending) {
    Folder f;
    TraceCapture trace(f.docs.root());
    Start s(f.shipped);
    const long long before = f.runs();
    EXPECT_TRUE(s.ledger.record({500, 4, true, true}));
    EXPECT_EQ(f.runs(), before + 1);
    EXPECT_EQ(f.user()["highScore"], 500);
    EXPECT_EQ(f.user()["newScore"], 500);
    EXPECT_EQ(f.prefs()["played_times"], 1);
    EXPECT_EQ(f.prefs()["collected_leaves"], 4);
    EXPECT_FALSE(f.prefs().contains(RunLedger::kPendingKey));
    EXPECT_FALSE(s.ledger.failing());
    // The counters with the pending rows, the rows in one transaction, then the entry dropped.
    EXPECT_EQ(trace.saves(), (Saves{{"selectUser", true},
                                    {"selectScores", true},
                                    {"preferences", true},
                                    {"findRun", true},
                                    {"begin", true},
                                    {"insertScore", true},
                                    {"updateUser", true},
                                    {"commit", true},
                                    {"preferences", true}}));
    // The closing sequence adds its leaves but no game.
    EXPECT_FALSE(s.ledger.record({100, 2, false, true}));
    EXPECT_EQ(f.prefs()["played_times"], 1);
    EXPECT_EQ(f.prefs()["collected_leaves"], 6);
}

TEST(RunLedger, OnAFullDiskTheRunIsKeptToldOnceAndSavedWhenSpaceReturns) {
    Folder f;
    disk_full::Disk disk;
    TraceCapture trace(f.docs.root());
    Start s(f.shipped);
    s.ledger.record({10, 1, true, true});
    const json prefsBefore = f.prefs();
    const long long runsBefore = f.runs();
    int told = 0;
    s.ledger.setFailureHandler([&](const std::string& text) {
        ++told;
        EXPECT_EQ(text, RunLedger::kFailureText);
    });
    disk.fill();
    EXPECT_TRUE(s.ledger.record({700, 5, true, true}));
    EXPECT_FALSE(s.ledger.record({20, 2, true, true}));
    EXPECT_TRUE(s.ledger.failing());
    EXPECT_EQ(told, 1) << "told once, not at every save";
    // Nothing on disk moved, nothing is lost from memory.
    EXPECT_EQ(f.prefs(), prefsBefore);
    EXPECT_EQ(f.runs(), runsBefore);
    EXPECT_EQ(s.prefs.getNumber("played_times", 0), 3);
    EXPECT_EQ(s.user.getHighScore(), 700);
    EXPECT_TRUE(trace.logged("could not be saved to the preferences", "error"));

    disk.free();
    EXPECT_TRUE(s.ledger.retry());  // as at exit
    EXPECT_FALSE(s.ledger.failing());
    EXPECT_EQ(f.runs(), runsBefore + 2);
    EXPECT_EQ(f.user()["highScore"], 700);
    EXPECT_EQ(f.user()["newScore"], 20);
    EXPECT_EQ(f.prefs()["played_times"], 3);
    EXPECT_EQ(f.prefs()["collected_leaves"], 8);
    EXPECT_FALSE(f.prefs().contains(RunLedger::kPendingKey));
}

TEST(RunLedger, ADatabaseThatCannotBeWrittenIsFinishedByTheNextStartExactlyOnce) {
    Folder f;
    disk_full::Disk disk;
    long long runsBefore = 0;
    {
        Start s(f.shipped);
        runsBefore = f.runs();
        // Only the database is full: the counters land with the run pending beside them. The
        // process then ends without space coming back (as a kill would leave it).
        engine::Files::setWriteHook({});
        disk.fill();
        engine::Files::setWriteHook([](const std::string&) { return 0; });
        s.ledger.record({900, 7, true, true});
        EXPECT_TRUE(s.ledger.failing());
        EXPECT_EQ(f.prefs()["played_times"], 1);
        EXPECT_TRUE(f.prefs().contains(RunLedger::kPendingKey));
        disk.free();
    }
    EXPECT_EQ(f.runs(), runsBefore);
    for (int start = 0; start < 2; ++start) {
        Start s(f.shipped);
        EXPECT_TRUE(s.ledger.finishPending());
        EXPECT_EQ(f.runs(), runsBefore + 1) << "start " << start;
        EXPECT_EQ(f.user()["highScore"], 900);
        EXPECT_EQ(f.prefs()["played_times"], 1);
        EXPECT_FALSE(f.prefs().contains(RunLedger::kPendingKey));
    }
}

TEST(RunLedger, RowsThatLandedBeforeTheEntryWasDroppedAreNotWrittenTwice) {
    Folder f;
    long long runsBefore = 0;
    std::string entry;
    {
        Start s(f.shipped);
        runsBefore = f.runs();
        s.ledger.record({50, 1, true, true});
        s.ledger.record({60, 1, true, true});  // same level, likely the same second
        ASSERT_EQ(f.runs(), runsBefore + 2);
    }
    // A kill after the commit and before the entry was dropped: put the entry back.
    {
        Start s(f.shipped);
        json runs = json::array();
        for (const json& row : sqlRows(f.docs.file("saws.sqlite"), "SELECT * FROM score ORDER BY id"))
            if (row["id"].get<long long>() > 0 && row["lastPlayed"].is_string() &&
                row["levelId"] == "#" + std::to_string(s.user.getCurrentLevel()))
                runs.push_back({{"levelId", row["levelId"]}, {"lastPlayed", row["lastPlayed"]}, {"after", 0},
                                {"highScore", 60}, {"newScore", 60}, {"currentLevel", s.user.getCurrentLevel()}});
        ASSERT_GE(runs.size(), 2u);
        s.prefs.putValueAndSave(RunLedger::kPendingKey, runs.dump());
    }
    Start s(f.shipped);
    EXPECT_TRUE(s.ledger.finishPending());
    EXPECT_EQ(f.runs(), runsBefore + 2);
    EXPECT_FALSE(f.prefs().contains(RunLedger::kPendingKey));
}

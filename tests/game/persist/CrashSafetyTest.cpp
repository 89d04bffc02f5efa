#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "PersistenceTestSupport.h"
#include "game/persist/SQLiteManager.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"
#include "game/persist/FileUtils.h"
#include "game/persist/Preferences.h"

using nlohmann::json;
using namespace persistence_testing;

namespace {

// The preferences as the saver leaves them after its save number n.
json savedPreferences(long long n) {
    json p = game::Preferences::initialSet();
    p["played_times"] = n;
    p["collected_leaves"] = 3 * n;
    p["musicOn"] = n % 2 == 0;
    return p;
}

// The child: starts the stores as the game does (playing back whatever the last kill left), then
// saves runs numbered from first on, as the end of a run does: a score row, then the player row
// and the preferences. Writes 'r' to ack when the run row is in and 'p' when the rest is. Never
// returns; it is killed.
[[noreturn]] void saveUntilKilled(int ack, const std::string& shipped, long long first) {
    game::SQLiteManager db(shipped);
    game::Preferences prefs;
    game::User user(db);
    game::Score score(db);
    user.load();
    score.load();
    auto report = [ack](bool ok, char step) {
        const char c = ok ? step : 'E';
        if (::write(ack, &c, 1) != 1 || !ok) ::_exit(1);
    };
    for (long long n = first;; ++n) {
        game::Score::Record run = {{"levelId", "#" + std::to_string(n)},
                                   {"lastPlayed", "run " + std::to_string(n)}};
        report(score.persist(run), 'r');
        user.setHighScore(n);
        user.setNewScore(n);
        prefs.putValue("played_times", n);
        prefs.putValue("collected_leaves", 3 * n);
        prefs.putValue("musicOn", n % 2 == 0);
        report(user.persist() && prefs.save() && !prefs.pendingCommit(), 'p');
    }
}

// What the files hold after a kill.
struct Found {
    std::optional<long long> prefs;  // none: no file yet
    bool database = false;           // false: no working copy yet
    long long user = 0;              // the shipped player's best score until the first save
    long long runs = 0;
    std::string lastLevelId;
};

}  // namespace

TEST(CrashSafety, AKillAtAnyMomentLeavesEverySavedFileWholeAndCurrent) {
    // At least this many kills, and on until every kind of moment below has been hit (a loaded
    // machine shifts where kills land), up to the cap.
    constexpr int kKills = 300;
    constexpr int kMaxKills = 5000;
    TempDocuments docs;
    const std::string shipped = makeShippedDatabase(
        docs.root() + "/saws.sqlite",
        "INSERT INTO user (id, newScore, highScore, gold, currentLevel) VALUES (1, 0, 0, 0, 1);");
    const std::string prefsPath = docs.file("bk.a");
    const std::string dbPath = docs.file("saws.sqlite");

    std::mt19937 rng(4242);
    Found before;
    long long next = 1;
    // Where the kills landed in the save in progress: before its run row, after it, after the
    // player row, after the preferences (not yet acknowledged).
    int landed[4] = {0, 0, 0, 0};
    // Kills that came in the middle of a write: of the database (a journal is left) or of the
    // preferences (a temporary file is left).
    int midDatabaseWrite = 0;
    int midPreferencesWrite = 0;
    int tempBefore = 0;
    int kill = 0;
    const auto allHit = [&] {
        return landed[1] + landed[2] > 0 && midDatabaseWrite > 0 && midPreferencesWrite > 0;
    };
    for (; kill < kMaxKills && (kill < kKills || !allHit()); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Let the child report a few steps (none: it dies while starting up), then kill it a moment
        // later, somewhere in the step after.
        const int stepsBeforeKill = static_cast<int>(rng() % 8);
        const unsigned spin = rng() % 4000000;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveUntilKilled(fds[1], shipped, next);
        }
        ::close(fds[1]);
        std::string steps;
        char c;
        while (static_cast<int>(steps.size()) < stepsBeforeKill && ::read(fds[0], &c, 1) == 1) steps += c;
        for (volatile unsigned i = 0; i < spin; ++i) {
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Steps reported between the count above and the kill.
        while (::read(fds[0], &c, 1) == 1) steps += c;
        ::close(fds[0]);
        ASSERT_EQ(steps.find('E'), std::string::npos) << "a save failed in the child";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        const int acks = static_cast<int>(steps.size() / 2);
        const bool runRowAcked = steps.size() % 2 == 1;
        // A journal, or a temporary file that was not there before, shows the kill came in the
        // middle of a write.
        // Each write has a temporary of its own name: one more than before is this kill's.
        int temporaries = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(prefsPath).parent_path()))
            temporaries += e.path().string().rfind(game::FileUtils::temporaryName(prefsPath), 0) == 0;
        const bool tempLeft = temporaries > tempBefore;
        tempBefore = temporaries;
        const bool journalLeft = exists(dbPath + "-journal");

        // Save numbers: the child made next .. next+acks-1 completely; next+acks may be partly made.
        const long long partial = next + acks;
        Found now;
        if (exists(prefsPath)) {
            const json p = readJson(prefsPath);
            ASSERT_TRUE(p.is_object()) << readBytes(prefsPath);
            ASSERT_TRUE(p["played_times"].is_number_integer()) << p.dump();
            now.prefs = p["played_times"].get<long long>();
            EXPECT_EQ(p, savedPreferences(*now.prefs)) << "not a state that was saved";
        }
        if (exists(dbPath)) {
            auto check = sqlRows(dbPath, "PRAGMA integrity_check");
            ASSERT_EQ(check.size(), 1u);
            EXPECT_EQ(check[0].begin().value(), "ok");
            auto user = sqlRows(dbPath, "SELECT highScore, newScore FROM user");
            ASSERT_EQ(user.size(), 1u);
            now.database = true;
            now.user = user[0]["highScore"].get<long long>();
            EXPECT_EQ(user[0]["newScore"], now.user);
            auto runs = sqlRows(dbPath, "SELECT levelId FROM score ORDER BY id");
            now.runs = static_cast<long long>(runs.size());
            if (!runs.empty()) now.lastLevelId = runs.back()["levelId"];
        }
        ASSERT_TRUE(now.prefs || !before.prefs) << "the preferences file is gone";
        ASSERT_TRUE(now.database || !before.database) << "the database is gone";
        EXPECT_FALSE(exists(prefsPath + ".damaged")) << "a kill made the preferences look damaged";
        EXPECT_FALSE(exists(dbPath + ".damaged")) << "a kill made the database look damaged";

        // Every acknowledged save is there; the one in progress is there entirely or not at all,
        // in the order the game writes: run row, player row, preferences.
        const bool runRowIn = now.runs == before.runs + acks + 1;
        ASSERT_TRUE(now.runs == before.runs + acks || runRowIn) << now.runs << " rows";
        ASSERT_TRUE(runRowIn || !runRowAcked) << "an acknowledged run row is lost";
        if (acks == 0 && !runRowIn)
            EXPECT_EQ(now.lastLevelId, before.lastLevelId);
        else
            EXPECT_EQ(now.lastLevelId, "#" + std::to_string(runRowIn ? partial : partial - 1));
        const long long doneUser = acks > 0 ? partial - 1 : before.user;
        const std::optional<long long> donePrefs =
            acks > 0 ? std::optional<long long>(partial - 1) : before.prefs;
        const bool userIn = now.user == partial;
        ASSERT_TRUE(now.user == doneUser || (userIn && runRowIn)) << now.user;
        const bool prefsIn = now.prefs == partial;
        ASSERT_TRUE(now.prefs == donePrefs || (prefsIn && userIn)) << now.prefs.value_or(-1);
        ++landed[prefsIn ? 3 : userIn ? 2 : runRowIn ? 1 : 0];
        midDatabaseWrite += journalLeft;
        midPreferencesWrite += tempLeft;

        before = now;
        next = partial + 1;
    }
    // Kills that all fell between saves would show nothing.
    EXPECT_GT(landed[1] + landed[2], 0);
    EXPECT_GT(midDatabaseWrite, 0);
    EXPECT_GT(midPreferencesWrite, 0);
    std::printf(
        "crash safety: %d kills, %d in a database write, %d in a preferences write; the save in progress "
        "had put in nothing %d, the run row %d, also the player row %d, also the preferences %d\n",
        kill, midDatabaseWrite, midPreferencesWrite, landed[0], landed[1], landed[2], landed[3]);
}

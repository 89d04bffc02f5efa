/*
 * Checks which achievement ids are sent for given counters and levels, when they go out, and how a
 * reply is recorded in the preferences. A fake service notes each id with its time and answers
 * within the same call, so a test can tell a send from a confirmed unlock. Checks only schedule
 * their sends, so the clock has to run before the service's list is read. The last test covers the
 * choice of id table and the ids themselves, without a service.
 */
#include <gtest/gtest.h>

#include <set>

#include "ServicesTestSupport.h"
#include "game/services/Achievements.h"
#include "game/core/Constants.h"
#include "game/services/GameService.h"

using game::Achievements;
using Table = game::Achievements::Table;

namespace {

// A game network that records what reaches it and answers as told.
class RecordingService : public game::GameService {
public:
    struct Call {
        std::string id;
        double at;
    };
    // In the order of arrival, which the tests compare along with the ids.
    std::vector<Call> unlocks;
    // true: reply with the id at once; false: no id in the reply.
    bool replyWithId = true;

    void init() override {}
    void submitScore(double) override {}
    // Notes the call before answering. With replyWithId off the callback still runs, but its event
    // has no data, which is how a test gets a send that isn't confirmed.
    void unlockAchievement(const std::string& id,
                           std::function<void(const game::ServiceEvent&)> cb) override {
        // Time of arrival on the current runtime's clock, so the gaps between sends can be checked
        // exactly.
        unlocks.push_back({id, engine::Runtime::current().now()});
        game::ServiceEvent e;
        e.name = "unlockAchievement";
        if (replyWithId) e.data = {{"achievementId", id}};
        if (cb) cb(e);
    }
    bool showLeaderboards() override { return false; }
    void showAchievements() override {}
    void askLogin() override {}
    // Signed in and initialised at all times, so a missing send can't be put down to the network's
    // state.
    bool isSignedIn() const override { return true; }
    bool isInitialised() const override { return true; }
    std::string serviceName() const override { return "test"; }

    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const Call& c : unlocks) out.push_back(c.id);
        return out;
    }
};

// The member order matters: prefs needs the path from docs, and ach is built from prefs and the
// address of service. Being last, ach is also destroyed first, while both still exist.
struct AchievementsWorld : testing_support::Clocked {
    persistence_testing::TempDocuments docs;
    game::Preferences prefs{docs.path()};
    RecordingService service;
    Achievements ach;
    explicit AchievementsWorld(Table t = Table::Ios) : ach(rt, t, prefs, &service) {}
};

}  // namespace

TEST(Achievements, LeavesFrom150To850SendThreeStaggeredIds) {
    AchievementsWorld w;
    // 850 reaches the marks at 200, 500 and 800, hence three ids from a single check.
    w.prefs.putValue("collected_leaves", 850);
    w.at(1000);
    w.ach.shouldAchieveLeaves();
    w.at(1199);
    EXPECT_TRUE(w.service.unlocks.empty());
    // The check at 1000 sends at 1200, 1400 and 1600; going on to 2000 shows that no fourth one
    // follows.
    for (double t : {1200.0, 1400.0, 1600.0, 2000.0}) w.at(t);
    ASSERT_EQ(w.service.unlocks.size(), 3u);
    const char* ids[] = {"com.quillory.marrowglen.ach.leaves200", "com.quillory.marrowglen.ach.leaves500",
                         "com.quillory.marrowglen.ach.leaves800"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.service.unlocks[i].id, ids[i]);
        EXPECT_DOUBLE_EQ(w.service.unlocks[i].at, 1000 + 200.0 * double(i + 1));
        EXPECT_TRUE(w.ach.hasUnlocked(ids[i]));
    }
}

TEST(Achievements, Level6SendsNothingNewAndLevel7SendsItsId) {
    AchievementsWorld w;
    // Each of the first five levels adds one id, and 500 ms is long enough for it to be sent
    // before the next check.
    for (int n = 1; n <= 5; ++n) {
        w.ach.shouldAchieveLevel(n);
        w.run(500);
    }
    EXPECT_EQ(w.service.unlocks.size(), 5u);
    w.ach.shouldAchieveLevel(6);
    w.run(1000);
    EXPECT_EQ(w.service.unlocks.size(), 5u);
    w.ach.shouldAchieveLevel(7);
    w.run(1000);
    ASSERT_EQ(w.service.unlocks.size(), 6u);
    EXPECT_EQ(w.service.unlocks.back().id, "com.quillory.marrowglen.ach.level7");
}

TEST(Achievements, ARecordedOneIsNeverSentAgain) {
    AchievementsWorld w;
    // 12 games pass the marks at 5 and 10. The first round sends both and the share's id; the
    // three rounds after it add nothing, because the replies have been recorded by then.
    w.prefs.putValue("played_times", 12);
    for (int i = 0; i < 4; ++i) {
        w.ach.shouldAchieveGames();
        w.ach.shouldAchieveShareGame();
        w.run(1000);
    }
    // The share's one id goes 200 ms after its check, beside the first of the games.
    EXPECT_EQ(w.service.ids(), (std::vector<std::string>{"com.quillory.marrowglen.ach.game5",
                                                         "com.quillory.marrowglen.ach.thegreater",
                                                         "com.quillory.marrowglen.ach.game10"}));
}

TEST(Achievements, AReplyWithoutAnIdRecordsNothingSoTheNextCheckSendsAgain) {
    AchievementsWorld w;
    w.service.replyWithId = false;
    w.ach.shouldAchieveLevel(1);
    w.run(500);
    EXPECT_FALSE(w.ach.hasUnlocked("com.quillory.marrowglen.ach.firstlevel"));
    w.service.replyWithId = true;
    w.ach.shouldAchieveLevel(1);
    w.run(500);
    // One send that went unconfirmed plus one repeat. The record is kept in the preferences under
    // the achievement's id itself.
    EXPECT_EQ(w.service.unlocks.size(), 2u);
    EXPECT_EQ(w.prefs.getValue("com.quillory.marrowglen.ach.firstlevel"), "unlocked");
    EXPECT_FALSE(w.prefs.pendingCommit());  // saved at once
}

TEST(Achievements, NoTableNoChange) {
    AchievementsWorld w(Table::None);
    // Counters and level are set high, so the silence comes from the missing table and not from
    // marks that weren't reached.
    w.prefs.putValue("played_times", 600);
    w.prefs.putValue("collected_leaves", 9000);
    // Saved first, so that the file and the memory both equal the snapshot and either can be
    // compared with it afterwards.
    w.prefs.save();
    const nlohmann::json before = w.prefs.preferences();
    w.ach.shouldAchieveLevel(16);
    w.ach.shouldAchieveGames();
    w.ach.shouldAchieveLeaves();
    w.ach.shouldAchieveShareGame();
    w.run(10000);
    EXPECT_TRUE(w.service.unlocks.empty());
    EXPECT_EQ(w.prefs.preferences(), before);
    EXPECT_EQ(persistence_testing::readJson(w.prefs.filePath()), before);
}

TEST(Achievements, TheTableFollowsPlatformAndStore) {
    // On Android the store picks the table and an unlisted store gives none; for the two Apple
    // platforms here the result is the iOS table, even with "amazon" as the store.
    struct Case {
        const char* platform;
        const char* store;
        Table table;
    } cases[] = {{"Android", "google", Table::Android}, {"Android", "amazon", Table::Amazon},
                 {"Android", "apple", Table::None},     {"iPhone OS", "apple", Table::Ios},
                 {"Mac OS X", "amazon", Table::Ios},    {"WinPhone", "google", Table::None}};
    for (const Case& c : cases)
        EXPECT_EQ(Achievements::tableFor(c.platform, c.store), c.table) << c.platform << c.store;

    EXPECT_EQ(Achievements::idOf(Table::Amazon, "ACH_200_GAMES"), "game200");
    // Beside game200 above, this shows that ids don't follow one pattern from their field names,
    // so the exact spelling has to be kept.
    EXPECT_EQ(Achievements::idOf(Table::Amazon, "ACH_150_GAMES"), "games150");
    EXPECT_EQ(Achievements::idOf(Table::Ios, "ACH_FIRST_LEVEL"), "com.quillory.marrowglen.ach.firstlevel");
    EXPECT_EQ(Achievements::idOf(Table::Amazon, "ACH_THE_GREATER"), "greatershare");
    EXPECT_EQ(Achievements::idOf(Table::None, "ACH_FIRST_LEVEL"), "");

    // Google Play Games ids: 28 distinct, 18 characters of letters, digits, "-" and "_", one
    // common 16-character head.
    std::set<std::string> ids;
    // The set drops duplicates, so reaching 28 proves that no two fields share an id. The share's
    // field belongs to none of the three families and is added on its own.
    for (const auto* family : {&Achievements::levels(), &Achievements::games(), &Achievements::leaves()})
        for (const auto& e : *family) ids.insert(Achievements::idOf(Table::Android, e.field));
    ids.insert(Achievements::idOf(Table::Android, Achievements::SHARE_FIELD));
    ASSERT_EQ(ids.size(), 28u);
    // Taken from the first id, which the size check above guarantees to exist; the ids differ only
    // in their last two characters.
    const std::string head = ids.begin()->substr(0, 16);
    for (const std::string& id : ids) {
        ASSERT_EQ(id.size(), 18u) << id;
        EXPECT_EQ(id.substr(0, 16), head);
        EXPECT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << id;
    }
}

/*
 * Runs the real game headless on scripted play and checks what reached the platform services,
 * using the trace it writes and the preferences it leaves behind. play() prepares the documents
 * folder, runs the game and gathers both into a ServicesRun, which the tests then query by event
 * type and op. One script is played for each row of a platform table, where only the ids and links
 * should differ; another covers a failed sign-in followed by a successful one.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameRunSupport.h"

namespace {

// What one run left behind. The status starts at -1, so a result that was never filled in does not
// pass for a clean exit with 0.
struct ServicesRun {
    int status = -1;
    std::string output;
    std::vector<nlohmann::json> trace;
    nlohmann::json prefs;

    // Events come back in trace order; an empty op matches every op of that type.
    std::vector<nlohmann::json> of(const std::string& type, const std::string& op = "") const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e.value("type", "") == type && (op.empty() || e.value("op", "") == op)) out.push_back(e);
        return out;
    }
    // The ids recorded as unlocked, in the order they were recorded.
    std::vector<std::string> recorded() const {
        std::vector<std::string> ids;
        for (const auto& e : of("achievement", "recorded")) ids.push_back(e.value("id", ""));
        return ids;
    }
};

std::string script(const std::string& name) {
    return std::string(UMBRAWOOD_SOURCE_DIR) + "/tests/app/scripts/" + name;
}

// Runs the game headless with a fresh documents folder whose bk.a is prefs.
ServicesRun play(const std::string& args, const nlohmann::json& prefs) {
    game_run::ScratchDir scratch("services");
    const std::string& dir = scratch.path;
    std::filesystem::create_directories(dir + "/docs");
    // The stream is a temporary, closed at the end of this statement, so the preferences are on
    // disk before the game starts.
    std::ofstream(dir + "/docs/bk.a") << prefs.dump();
    // The caller's args go last, after the fixed seed and folders.
    game_run::GameRun run = game_run::runGame("--headless --seed 1 --documents " + dir + "/docs --trace " +
                                              dir + "/t.jsonl --screenshot-dir " + dir + " " + args);
    ServicesRun r;
    r.status = run.status;
    r.output = run.output;
    r.trace = game_run::readTrace(dir + "/t.jsonl");
    std::ifstream pin(dir + "/docs/bk.a");
    std::stringstream ss;
    ss << pin.rdbuf();
    // With exceptions off, a missing or broken file gives a discarded value here instead of
    // throwing out of the helper.
    r.prefs = nlohmann::json::parse(ss.str(), nullptr, false);
    return r;
}

struct PlatformCase {
    const char* name;
    const char* platform;
    const char* store;
    // The order matters: it is compared with the order in which the run recorded them.
    std::vector<std::string> ids;  // share, then leaves 200, games 5, leaves 500, leaves 800
    const char* leaderboard;
    const char* ratingUrl;  // empty: nothing opened
    const char* shareLink;
};

// The last row is a platform without achievement ids or a rating link: its run must still submit a
// score and share, but unlock nothing and open no address.
const PlatformCase kCases[] = {
    {"AndroidGoogle",
     "Android",
     "google",
     {"CgkIumbrawood_EAIc", "CgkIumbrawood_EAIT", "CgkIumbrawood_EAIK", "CgkIumbrawood_EAIU",
      "CgkIumbrawood_EAIV"},
     "CgkIumbrawood_EAAQ",
     "https://play.google.com/store/apps/details?id=com.quillory.marrowglen",
     "https://play.google.com/store/apps/details?id=com.quillory.marrowglen"},
    {"AndroidAmazon",
     "Android",
     "amazon",
     {"greatershare", "leaves200", "games5", "leaves500", "leaves800"},
     "adventuremasters",
     "https://play.google.com/store/apps/details?id=com.quillory.marrowglen",
     "https://play.google.com/store/apps/details?id=com.quillory.marrowglen"},
    {"IPhone",
     "iPhone OS",
     "apple",
     {"com.quillory.marrowglen.ach.thegreater", "com.quillory.marrowglen.ach.leaves200",
      "com.quillory.marrowglen.ach.game5", "com.quillory.marrowglen.ach.leaves500",
      "com.quillory.marrowglen.ach.leaves800"},
     "com.quillory.marrowglen.lb.adventuremasters",
     "itms-apps://itunes.apple.com/app/id0000000000?action=write-review",
     "https://apps.apple.com/app/umbrawood/id0000000000"},
    {"WinPhoneNoTable",
     "WinPhone",
     "google",
     {},
     "com.quillory.marrowglen.lb.adventuremasters",
     "",
     "https://apps.apple.com/app/umbrawood/id0000000000"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlatformCase; failures then show the row's name instead of its raw bytes.
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class ServicesEndToEnd : public ::testing::TestWithParam<PlatformCase> {};

}  // namespace

TEST_P(ServicesEndToEnd, TheSamePlaySendsThePlatformsIds) {
    const PlatformCase& c = GetParam();
    // The platform is quoted because "iPhone OS" has a space and would otherwise split into two
    // arguments. The preferences start one game short of the games 5 achievement and with 850
    // leaves, past the 200, 500 and 800 marks, so one short script can reach all of them.
    ServicesRun r = play("--platform \"" + std::string(c.platform) + "\" --store " + c.store + " --script " +
                             script("services-play.txt"),
                         {{"played_times", 4}, {"collected_leaves", 850}});
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_EQ(r.recorded(), c.ids);
    // The id itself is the preference key, so each platform's unlocks are stored under its own
    // names.
    for (const std::string& id : c.ids) EXPECT_EQ(r.prefs.value(id, ""), "unlocked") << id;
    // Nothing is sent twice, and on a platform without ids nothing at all.
    EXPECT_EQ(r.of("service", "unlockAchievement").size(), c.ids.size());

    auto scores = r.of("service", "submitScore");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["leaderboard"], c.leaderboard);
    EXPECT_EQ(scores[0]["signedIn"], true);

    auto urls = r.of("url");
    ASSERT_EQ(urls.size(), std::string(c.ratingUrl).empty() ? 0u : 1u);
    for (const auto& u : urls) EXPECT_EQ(u["url"], c.ratingUrl);
    // The rated mark goes with the opened link: where no address was opened, the key must be
    // absent.
    EXPECT_EQ(r.prefs.contains("rated"), !std::string(c.ratingUrl).empty());

    auto dialogs = r.of("standin", "showDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["params"]["link"], c.shareLink);
    auto social = r.of("analytics");
    // Stays false if no social hit was sent; with several, the last one decides.
    bool shared = false;
    for (const auto& e : social)
        if (e.value("hit", "") == "social") shared = e.value("didComplete", false);
    EXPECT_TRUE(shared);
}

INSTANTIATE_TEST_SUITE_P(Platforms, ServicesEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlatformCase>& i) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a new row's name must have no spaces.
                             return std::string(i.param.name);
                         });

// The login answers are used in turn: the first attempt fails, and the one after the resume
// succeeds.
TEST(ServicesEndToEndSignedOut, TheLoginAlertThenAResumeSignsIn) {
    ServicesRun r =
        play("--login fail,success --script " + script("services-signed-out.txt"), nlohmann::json::object());
    ASSERT_EQ(r.status, 0) << r.output;
    auto shows = r.of("service", "showLeaderboards");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]["signedIn"], false);
    EXPECT_EQ(shows[1]["signedIn"], true);
    EXPECT_EQ(r.of("service", "askLogin").size(), 1u);
    EXPECT_TRUE(r.of("service", "login").empty()) << "\"Later\" asks for nothing";
    EXPECT_EQ(r.of("service", "restart").size(), 1u);
    EXPECT_EQ(r.of("standin", "showLeaderboards").size(), 1u);
    // The score handed over while signed out was dropped.
    auto scores = r.of("service", "submitScore");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["signedIn"], false);
    EXPECT_TRUE(r.of("standin", "submitHighScore").empty());
}

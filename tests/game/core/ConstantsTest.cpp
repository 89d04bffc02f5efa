/*
 * Loads the game's constants from JSON and checks that each value comes either from the file or
 * from the built-in defaults. Every fallback also leaves a message in the problems list, so the
 * tests compare both the values and what was reported.
 */
#include <gtest/gtest.h>

#include "../persist/PersistenceTestSupport.h"
#include "engine/Files.h"
#include "game/core/Constants.h"

using game::Constants;

TEST(Constants, TheShippedConfigurationGivesEveryValue) {
    std::vector<std::string> problems;
    Constants c = Constants::load(engine::Files::resourcePath(Constants::kConfigFile), &problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(c.APP_NAME, "Umbrawood");
    EXPECT_EQ(c.version, "v1.1");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(c.GP_APP_URL.rfind("https://play.google.com/store/apps/details?id=", 0), 0u);
    EXPECT_EQ(c.IP_RATING_URL_V7.rfind("itms-apps://", 0), 0u);
    EXPECT_EQ(c.GPG_ACHIEVEMENT_IDS.size(), 28u);
    EXPECT_EQ(c.GPG_LEADERBOARD_ID.size(), 18u);
    EXPECT_EQ(c.REACHABILITY_PORT, 80);
    EXPECT_GE(c.ABOUT_CREDITS.size(), 3u);
    // The built-in fallback is the same set, so a lost file changes nothing the player sees.
    Constants d = Constants::defaults();
    EXPECT_EQ(c.GP_APP_URL, d.GP_APP_URL);
    EXPECT_EQ(c.ABOUT_CREDITS, d.ABOUT_CREDITS);
    EXPECT_EQ(c.GPG_ACHIEVEMENT_IDS, d.GPG_ACHIEVEMENT_IDS);
    EXPECT_EQ(c.GA_TRACKING_ID_ANDROID, d.GA_TRACKING_ID_ANDROID);
}

TEST(Constants, AMissingOrDamagedFileOrMemberFallsBackAndSaysSo) {
    persistence_testing::TempDocuments docs;
    std::vector<std::string> problems;
    Constants missing = Constants::load(docs.file("none.json"), &problems);
    // An unreadable file counts as one problem, not one for each constant it would have held.
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(missing.GP_APP_URL, Constants::defaults().GP_APP_URL);

    persistence_testing::writeBytes(docs.file("bad.json"), "{\"links\": ");
    problems.clear();
    Constants::load(docs.file("bad.json"), &problems);
    EXPECT_EQ(problems.size(), 1u);

    // Mixes good members with two of the wrong type, a number for a link and a text for the port,
    // and leaves the rest out.
    persistence_testing::writeBytes(docs.file("part.json"),
                                    R"({"links": {"googlePlay": "https://gp.example/x", "appStore": 7},
                                        "about": {"credits": ["one", "two"]}, "reachability": {"port": "80"}})");
    problems.clear();
    Constants part = Constants::load(docs.file("part.json"), &problems);
    EXPECT_EQ(part.GP_APP_URL, "https://gp.example/x");
    EXPECT_EQ(part.AP_APP_URL, Constants::defaults().AP_APP_URL);
    EXPECT_EQ(part.ABOUT_CREDITS, (std::vector<std::string>{"one", "two"}));
    // The text "80" is not converted: this 80 is the default, as the message checked below
    // confirms.
    EXPECT_EQ(part.REACHABILITY_PORT, 80);
    auto said = [&](const std::string& what) {
        for (const auto& p : problems)
            if (p.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said("/links/appStore is not a text"));
    EXPECT_TRUE(said("/reachability/port is not a whole number"));
    EXPECT_TRUE(said("/googlePlayGames/achievements/ACH_THE_GREATER is missing"));
    EXPECT_FALSE(said("/links/googlePlay"));
}

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/services/ServiceOverlay.h"
#include "game/services/Achievements.h"
#include "game/core/Constants.h"
#include "game/services/GameServiceAmazon.h"
#include "game/services/GameServiceDefault.h"
#include "game/services/GameServiceManager.h"

using engine::services::LoginAnswer;
using engine::services::StandInSettings;
using game::GameServiceAmazon;
using game::GameServiceDefault;
using services_testing::ServicesWorld;

namespace {

// The answers are used up in order, one for each login attempt: {Cancel, Success} turns the first
// attempt down and grants the second. The other settings keep their defaults.
StandInSettings answers(std::vector<LoginAnswer> login) {
    StandInSettings s;
    s.login = std::move(login);
    return s;
}

}  // namespace

// No init here, so the service is signed out without having tried a login, and the empty login
// traces at the end can only speak of the alert's button.
TEST(GameServiceDefault, TheLeaderboardButtonSignedOutAsksToLogInAndLaterClosesIt) {
    ServicesWorld w;
    GameServiceDefault gs(GameServiceDefault::Kind::GooglePlay);
    gs.setContext(w.context);
    EXPECT_FALSE(gs.showLeaderboards());
    w.run(600);
    EXPECT_EQ(services_testing::alertText(w),
              "You did not log in. Would you like to log in Google Play Game?");
    std::vector<std::string> shown;
    services_testing::texts(services_testing::topAlert(w.rt)->content, shown);
    // The tree is walked depth first and the button labels stand before the message. alertText
    // relies on this order when it takes the last text as the message.
    EXPECT_EQ(shown, (std::vector<std::string>{"Later", "Login", services_testing::alertText(w)}));
    ASSERT_TRUE(services_testing::tapAlertButton(w, "Later"));
    w.run(1500);
    EXPECT_EQ(services_testing::topAlert(w.rt), nullptr);
    EXPECT_TRUE(w.serviceOps("login").empty());
    EXPECT_TRUE(w.standIn("login").empty());
    EXPECT_EQ(engine::services::ServiceOverlay::find(w.rt, "standin.leaderboards"), nullptr);
}

TEST(GameServiceDefault, LoginFromTheAlertSignsInAndOpensTheScreens) {
    // The login started by init takes Cancel, which leaves Success for the one started from the
    // alert.
    ServicesWorld w(answers({LoginAnswer::Cancel, LoginAnswer::Success}));
    GameServiceDefault gs(GameServiceDefault::Kind::GooglePlay);
    gs.setContext(w.context);
    gs.init();
    w.run(2000);
    EXPECT_FALSE(gs.isSignedIn());
    gs.showAchievements();
    w.run(600);
    ASSERT_TRUE(services_testing::tapAlertButton(w, "Login"));
    // Long enough for the alert to close and for the login behind it to be answered.
    w.run(2000);
    EXPECT_TRUE(gs.isSignedIn());
    EXPECT_TRUE(gs.showLeaderboards());
    // The overlay is looked up without running a frame, so it must be on the stage when
    // showLeaderboards returns.
    EXPECT_NE(engine::services::ServiceOverlay::find(w.rt, "standin.leaderboards"), nullptr);
}

TEST(GameServiceDefault, AFailedLoginStaysSignedOutAndAResumeStartsTheServiceAgain) {
    // Fail goes to the login of init, Success to the one after the resume.
    ServicesWorld w(answers({LoginAnswer::Fail, LoginAnswer::Success}));
    GameServiceDefault gs(GameServiceDefault::Kind::GooglePlay);
    gs.setContext(w.context);
    gs.init();
    gs.init();  // only the first call starts it
    w.run(2000);
    EXPECT_FALSE(gs.isSignedIn());
    EXPECT_EQ(w.standIn("init").size(), 1u);
    EXPECT_EQ(w.standIn("login").size(), 1u);
    // Signed out, a score and an achievement are dropped.
    gs.submitScore(500);
    int replies = 0;
    // A dropped unlock is silent: the callback is not called at all, not even to report a failure.
    gs.unlockAchievement("x", [&](const game::ServiceEvent&) { ++replies; });
    w.run(2000);
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(w.standIn("submitHighScore").empty());
    EXPECT_TRUE(w.standIn("unlockAchievement").empty());

    // Being signed out is what makes this resume start the service again. The counts go from 1 to
    // 2 for both init and login, and the second login takes the Success answer.
    w.rt.suspend();
    w.rt.resume();
    w.run(2000);
    EXPECT_EQ(w.standIn("init").size(), 2u);
    EXPECT_EQ(w.standIn("login").size(), 2u);
    EXPECT_TRUE(gs.isSignedIn());
    gs.submitScore(500);
    // The score is there without running the clock. It can't stem from the earlier
    // submitScore(500), whose trace was shown to be empty.
    EXPECT_EQ(w.services.googlePlay().bestScore(game::Constants::shared().GPG_LEADERBOARD_ID), 500.0);
    // Signed in, a resume starts nothing.
    w.rt.suspend();
    w.rt.resume();
    w.run(2000);
    EXPECT_EQ(w.standIn("init").size(), 2u);
}

// The default settings let the login succeed, so no answers are scripted.
TEST(GameServiceDefault, AnUnlockReplyReachesTheCallbackWithItsId) {
    ServicesWorld w;
    GameServiceDefault gs(GameServiceDefault::Kind::GameCenter);
    gs.setContext(w.context);
    gs.init();
    w.run(2000);
    ASSERT_TRUE(gs.isSignedIn());
    std::vector<game::ServiceEvent> replies;
    // The reply comes later through the callback, so the list it fills must outlive the run below.
    gs.unlockAchievement("com.quillory.marrowglen.ach.level2",
                         [&](const game::ServiceEvent& e) { replies.push_back(e); });
    w.run(1000);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data["achievementId"], "com.quillory.marrowglen.ach.level2");
    auto unlock = w.standIn("unlockAchievement");
    ASSERT_EQ(unlock.size(), 1u);
    // An unlock is sent as complete in one step, with the banner asked for.
    EXPECT_EQ(unlock[0]["percentComplete"], 100);
    EXPECT_EQ(unlock[0]["showsCompletionBanner"], true);
}

// After a failed start, the alert's Login button probes a host first and opens the system app only
// if the network is there. The player is not signed in by this, so the outcome is read from the
// traced URLs.
TEST(GameServiceDefault, GameCenterLoginGoesThroughTheProbeToTheSystemApp) {
    struct Case {
        StandInSettings::Network network;
        bool opens;
    } cases[] = {{StandInSettings::Network::Online, true}, {StandInSettings::Network::Offline, false}};
    for (const Case& c : cases) {
        // One answer is enough: init uses it up, and the alert's button leads to the probe.
        StandInSettings s = answers({LoginAnswer::Fail});
        s.network = c.network;
        ServicesWorld w(s);
        GameServiceDefault gs(GameServiceDefault::Kind::GameCenter);
        gs.setContext(w.context);
        gs.init();
        w.run(1000);
        EXPECT_FALSE(gs.isSignedIn());
        gs.showLeaderboards();
        w.run(600);
        EXPECT_EQ(services_testing::alertText(w),
                  "You did not log in. Would you like to log in Game Center?");
        ASSERT_TRUE(services_testing::tapAlertButton(w, "Login"));
        w.run(1500);
        auto probes = w.standIn("probe");
        // The probe is made in both cases; only what follows depends on its result.
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0]["host"], game::Constants::shared().REACHABILITY_HOST);
        auto urls = w.trace.events("url");
        ASSERT_EQ(urls.size(), c.opens ? 1u : 0u);
        // Offline the list is empty and this loop checks nothing, so the size check above carries
        // that case.
        for (const auto& u : urls) EXPECT_EQ(u["url"], "gamecenter:");
    }
}

TEST(GameServiceAmazon, SignsInWhenReadyAndRecordsAnUnlockAtOnce) {
    ServicesWorld w;
    game::Achievements ach(w.rt, game::Achievements::Table::Amazon, w.prefs);
    GameServiceAmazon gs(nullptr, &ach);
    gs.setContext(w.context);
    // Must leave no mark: the check after sign-in finds level1 still locked, so the call was
    // neither recorded nor kept for later.
    gs.unlockAchievement("level1", {});  // before init: dropped
    gs.init();
    // Sign-in is not done when init returns; it needs the clock to run.
    EXPECT_FALSE(gs.isSignedIn());
    w.run(1000);
    ASSERT_TRUE(gs.isSignedIn());
    EXPECT_FALSE(ach.hasUnlocked("level1"));
    gs.unlockAchievement("level1", {});
    // Achievements is updated inside the call itself, as no frame runs between the unlock and this
    // check. The empty callback shows that none is required.
    EXPECT_TRUE(ach.hasUnlocked("level1"));  // no reply awaited
    EXPECT_TRUE(w.services.gameCircle().hasAchievement("level1"));
    gs.submitScore(77);
    // The score is kept under the class's own leaderboard id, and is readable at once like the
    // unlock.
    EXPECT_EQ(w.services.gameCircle().bestScore(GameServiceAmazon::LEADERBOARD), 77.0);
    EXPECT_TRUE(gs.showLeaderboards());
}

TEST(GameServiceAmazon, SignedOutItAsksToLogIntoGameCircle) {
    ServicesWorld w(answers({LoginAnswer::Fail}));
    GameServiceAmazon gs;
    gs.setContext(w.context);
    gs.init();
    w.run(2000);
    EXPECT_FALSE(gs.isSignedIn());
    EXPECT_FALSE(gs.showLeaderboards());
    w.run(600);
    EXPECT_EQ(services_testing::alertText(w), "You did not log in. Please log into Game Circle and retry!");
    // Unlike the default service's alert, this one is answered with OK and only tells the player
    // to log in and retry.
    ASSERT_TRUE(services_testing::tapAlertButton(w, "OK"));
    w.run(1500);
    EXPECT_EQ(services_testing::topAlert(w.rt), nullptr);
}

TEST(GameServiceManager, TheStoreChoosesTheImplementation) {
    // dynamic_cast gives null for another type, so a result that isn't null proves the class. The
    // object is used within the one statement, while the value returned by makeFor is still alive.
    EXPECT_NE(dynamic_cast<GameServiceAmazon*>(game::GameServiceManager::makeFor("amazon").get()), nullptr);
    EXPECT_NE(dynamic_cast<GameServiceDefault*>(game::GameServiceManager::makeFor("google").get()), nullptr);
    EXPECT_NE(dynamic_cast<GameServiceDefault*>(game::GameServiceManager::makeFor("apple").get()), nullptr);
}

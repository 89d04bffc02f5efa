#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/services/ServiceOverlay.h"
#include "game/core/Constants.h"
#include "game/services/FacebookManager.h"

using engine::services::LoginAnswer;
using engine::services::ServiceOverlay;
using engine::services::StandInSettings;
using game::FacebookEvent;
using game::FacebookManager;
using services_testing::ServicesWorld;

namespace {

// Login succeeds unless a test says otherwise, so tests about the dialog need to name only the
// dialog's answer.
StandInSettings settings(StandInSettings::Dialog dialog,
                         std::vector<LoginAnswer> login = {LoginAnswer::Success}) {
    StandInSettings s;
    s.facebookDialog = dialog;
    s.facebookLogin = std::move(login);
    return s;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test goes on.
void tapDialog(ServicesWorld& w, const std::string& button) {
    ServiceOverlay* o = ServiceOverlay::find(w.rt, "standin.facebook.feed");
    ASSERT_NE(o, nullptr);
    float x = 0, y = 0;
    ASSERT_TRUE(o->buttonCenter(button, x, y));
    w.tap(x, y);
}

}  // namespace

TEST(FacebookManager, TheFirstShareLogsInThenOpensTheDialogWithoutASecondTap) {
    ServicesWorld w(settings(StandInSettings::Dialog::Ask));
    FacebookManager fb;
    fb.setContext(w.context);
    std::vector<FacebookEvent> results;
    fb.showFeed([&](const FacebookEvent& e) { results.push_back(e); });
    EXPECT_FALSE(fb.isLoggedIn());
    // Checked before the clock runs: the login is still pending, so no dialog may be open yet.
    EXPECT_EQ(ServiceOverlay::find(w.rt, "standin.facebook.feed"), nullptr);
    w.run(1000);
    EXPECT_TRUE(fb.isLoggedIn());
    EXPECT_NE(fb.accessToken(), FacebookManager::UNDEFINED_TOKEN);
    auto logins = w.standIn("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["permissions"], nlohmann::json::array({"public_profile"}));
    ASSERT_NE(ServiceOverlay::find(w.rt, "standin.facebook.feed"), nullptr);

    tapDialog(w, "Post");
    // The result and the alert come some time after the tap, not within it.
    w.run(600);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].didComplete);
    EXPECT_FALSE(results[0].isError);
    EXPECT_EQ(services_testing::alertText(w), "Success share your post");
    // Logged in now: the next share opens the dialog at once.
    fb.showFeed();
    // No time passes between the call and this check, so the dialog has to open within showFeed
    // itself. The login count staying at one shows that the first login is reused.
    EXPECT_NE(ServiceOverlay::find(w.rt, "standin.facebook.feed"), nullptr);
    EXPECT_EQ(w.standIn("login").size(), 1u);
    // The token went nowhere near the trace.
    for (const char* type : {"service", "standin", "log"})
        for (const auto& e : w.trace.events(type))
            EXPECT_EQ(e.dump().find(fb.accessToken()), std::string::npos);
}

TEST(FacebookManager, ACancelledDialogShowsNoAlertButReachesTheCallerAndAnalytics) {
    ServicesWorld w(settings(StandInSettings::Dialog::Cancel));
    FacebookManager fb;
    fb.setContext(w.context);
    std::vector<FacebookEvent> results;
    fb.showFeed([&](const FacebookEvent& e) { results.push_back(e); });
    w.run(2000);
    ASSERT_EQ(results.size(), 1u);
    // A cancel is reported as not completed, with the reason in the response text, and analytics
    // gets the same false value.
    EXPECT_FALSE(results[0].didComplete);
    EXPECT_EQ(results[0].response, "Dialog was cancelled by user.");
    EXPECT_EQ(services_testing::topAlert(w.rt), nullptr);
    auto hits = w.trace.events("analytics");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["hit"], "social");
    EXPECT_EQ(hits[0]["network"], "Facebook");
    EXPECT_EQ(hits[0]["action"], "Share");
    EXPECT_EQ(hits[0]["target"], "App");
    EXPECT_EQ(hits[0]["didComplete"], false);
}

TEST(FacebookManager, AFailedPostSaysSoAndAFailedLoginOpensNoDialog) {
    {
        // The inner block ends this world before the loop below creates worlds of its own.
        ServicesWorld w(settings(StandInSettings::Dialog::Fail));
        FacebookManager fb;
        fb.setContext(w.context);
        fb.showFeed();
        w.run(2000);
        EXPECT_EQ(services_testing::alertText(w), "Fail posting your sharing");
        EXPECT_EQ(w.trace.events("analytics").size(), 1u);
    }
    struct Case {
        LoginAnswer answer;
        const char* response;
    } cases[] = {{LoginAnswer::Fail, "Login fail"}, {LoginAnswer::Cancel, "Login cancelled"}};
    for (const Case& c : cases) {
        // The dialog is set to post if it ever opens, so the empty showDialog list below can only
        // mean that the failed login stopped the flow.
        ServicesWorld w(settings(StandInSettings::Dialog::Post, {c.answer}));
        FacebookManager fb;
        fb.setContext(w.context);
        int results = 0;
        fb.showFeed([&](const FacebookEvent&) { ++results; });
        std::vector<FacebookEvent> logins;
        // Asked for while the share's login is still pending. This callback hears the failure
        // exactly once, whereas the share's own callback stays silent because no dialog was
        // reached.
        fb.login([&](FacebookEvent& e) { logins.push_back(e); });
        w.run(2000);
        EXPECT_TRUE(w.standIn("showDialog").empty());
        EXPECT_EQ(results, 0);
        EXPECT_FALSE(fb.isLoggedIn());
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_TRUE(logins[0].isError);
        EXPECT_EQ(logins[0].response, c.response);
        EXPECT_EQ(services_testing::topAlert(w.rt), nullptr);
    }
}

TEST(FacebookManager, ThePostLinksToTheStoreOfThePlatform) {
    // The store is "google" in each case, so the platform alone decides the link; WinPhone gets
    // the same one as iPhone OS.
    struct Case {
        const char* platform;
        bool googlePlay;
    } cases[] = {{"Android", true}, {"iPhone OS", false}, {"WinPhone", false}};
    const game::Constants& k = game::Constants::shared();
    for (const Case& c : cases) {
        // Not passed on, yet needed: gamePost takes no arguments and picks its link by the
        // platform of the runtime that exists at the time. A new one per round switches the
        // platform.
        engine::Runtime rt(engine::PlatformInfo{c.platform, "13", "google"});
        game::FeedParams p = FacebookManager::gamePost();
        EXPECT_EQ(p.link, c.googlePlay ? k.GP_APP_URL : k.AP_APP_URL) << c.platform;
        EXPECT_EQ(p.href, p.link);
        EXPECT_EQ(p.name, "Umbrawood");
        EXPECT_EQ(p.caption, "Umbrawood - The fantasy jumping game");
        EXPECT_EQ(p.description, k.SHARE_MESSAGE);
        EXPECT_EQ(p.picture, k.APP_IMAGE);
    }
}

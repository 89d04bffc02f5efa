/*
 * Checks which analytics hits are traced when screens open and events are reported, and which
 * tracking id a platform gets. The tests read the hits from the world's trace.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "game/screens/Navigator.h"
#include "game/services/Analytics.h"

using services_testing::ServicesWorld;

namespace {
// Keeps the screen hits in trace order, so other kinds of hit cannot disturb a comparison.
std::vector<std::string> screenViews(const ServicesWorld& w) {
    std::vector<std::string> names;
    for (const auto& e : w.trace.events("analytics"))
        if (e.value("hit", "") == "screen") names.push_back(e.value("name", ""));
    return names;
}
}  // namespace

TEST(Analytics, OpeningPauseSendsNothingAndHelpSendsHelpScene) {
    ServicesWorld w;
    w.nav.gotoPause();
    w.run(1500);
    EXPECT_TRUE(screenViews(w).empty());
    w.nav.gotoHelp();
    w.run(1500);
    // A list of exactly one name also shows that pause sent nothing late.
    EXPECT_EQ(screenViews(w), std::vector<std::string>{"Help Scene"});
}

TEST(Analytics, TheTrackingIdFollowsThePlatform) {
    const std::string android = game::Analytics::trackingIdFor("Android");
    const std::string other = game::Analytics::trackingIdFor("iPhone OS");
    EXPECT_NE(android, other);
    // Platforms other than Android share one id, unknown ones included.
    EXPECT_EQ(game::Analytics::trackingIdFor("WinPhone"), other);
    for (const std::string& id : {android, other}) EXPECT_EQ(id.rfind("UA-", 0), 0u) << id;

    ServicesWorld w;
    game::Analytics::start(false);
    game::Analytics::event("Options", "Music", "Off");
    auto hits = w.trace.events("analytics");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]["trackingId"], android);  // the world runs as Android
    EXPECT_EQ(hits[0]["testTrackingId"], "");
    // The time t is copied from the hit itself, so the rest can be compared as a whole and an
    // extra field would fail.
    EXPECT_EQ(hits[1], (nlohmann::json{{"t", hits[1]["t"]},
                                       {"type", "analytics"},
                                       {"hit", "event"},
                                       {"category", "Options"},
                                       {"action", "Music"},
                                       {"label", "Off"}}));
    // The start entry is traced but not queued: two hits, one in the queue.
    EXPECT_EQ(w.services.analytics().queue().size(), 1u);
}

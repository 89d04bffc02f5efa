/*
 * Checks that a visit to the store counts as a rating only when the player stays away long enough,
 * and which store link is opened. The tests call openRating, then suspend, move the wall clock,
 * resume and read the "rated" preference. Time away is set by hand through ManualWallClock, apart
 * from the virtual clock that drives the frames.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "game/core/Constants.h"
#include "game/services/RatingManager.h"

using game::RatingManager;
using services_testing::ManualWallClock;
using services_testing::ServicesWorld;

namespace {
// Goes to the store, stays away for some seconds of wall clock, comes back.
void awayFor(ServicesWorld& w, ManualWallClock& clock, double seconds) {
    // The clock has to move between suspend and resume, or the manager would measure no time away.
    w.rt.suspend();
    clock.seconds += seconds;
    w.rt.resume();
    w.frame();
}
}  // namespace

// Brackets the limit from both sides: 3 seconds is too short and 5 is enough.
TEST(RatingManager, ThreeSecondsAwayIsNoRatingFiveSecondsIs) {
    ServicesWorld w;
    ManualWallClock clock;
    RatingManager r(w.rt, w.prefs);
    r.openRating();
    EXPECT_TRUE(r.isWaiting());
    awayFor(w, clock, 3);
    EXPECT_TRUE(w.prefs.getValue("rated").is_null());
    // A short visit ends the waiting too, so the second try needs its own openRating.
    EXPECT_FALSE(r.isWaiting());
    r.openRating();
    awayFor(w, clock, 5);
    EXPECT_EQ(w.prefs.getValue("rated"), "yes");
    // Reads the file itself: the rating must be on disk already, not just in memory.
    EXPECT_EQ(persistence_testing::readJson(w.prefs.filePath())["rated"], "yes");
    auto urls = w.trace.events("url");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0]["url"], game::Constants::shared().GP_APP_URL);
}

// The return after 1 second uses up the waiting, so the two absences of 60 seconds are ignored and
// only one ratingReturn is traced.
TEST(RatingManager, OnlyTheFirstResumeAfterOpeningCounts) {
    ServicesWorld w;
    ManualWallClock clock;
    RatingManager r(w.rt, w.prefs);
    r.openRating();
    awayFor(w, clock, 1);
    awayFor(w, clock, 60);
    awayFor(w, clock, 60);
    EXPECT_TRUE(w.prefs.getValue("rated").is_null());
    EXPECT_EQ(w.serviceOps("ratingReturn").size(), 1u);
}

// The version matters for iPhone OS: 7 gets the V7 link and 6.1 the older one.
TEST(RatingManager, TheLinkFollowsPlatformAndOsVersion) {
    const game::Constants& k = game::Constants::shared();
    struct Case {
        const char* platform;
        double os;
        std::optional<std::string> link;
    } cases[] = {{"Android", 4.4, k.GP_APP_URL},         {"iPhone OS", 7, k.IP_RATING_URL_V7},
                 {"Mac OS X", 10.3, k.IP_RATING_URL_V7}, {"iPhone OS", 6.1, k.IP_RATING_URL},
                 {"WinPhone", 8, std::string()},         {"BlackBerry", 10, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(RatingManager::linkFor(c.platform, c.os), c.link) << c.platform << c.os;
}

TEST(RatingManager, APlatformWithoutALinkDoesNothing) {
    for (const char* platform : {"BlackBerry", "WinPhone"}) {
        // ServicesWorld takes no platform, so the parts are put together by hand here.
        testing_support::Clocked c(engine::PlatformInfo{platform, "8", "google"});
        persistence_testing::TempDocuments docs;
        persistence_testing::TraceCapture trace(docs.root());
        game::Preferences prefs(docs.path());
        ManualWallClock clock;
        RatingManager r(c.rt, prefs);
        r.openRating();
        EXPECT_FALSE(r.isWaiting());
        // Thirty seconds would count as a rating if openRating had started waiting.
        c.rt.suspend();
        clock.seconds += 30;
        c.rt.resume();
        EXPECT_TRUE(prefs.getValue("rated").is_null());
        EXPECT_TRUE(trace.events("url").empty());
    }
}

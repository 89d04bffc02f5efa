#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "../../TestSupport.h"
#include "../../game/persist/PersistenceTestSupport.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Facebook.h"
#include "engine/services/GameCircle.h"
#include "engine/services/GameNetwork.h"
#include "engine/services/Reachability.h"
#include "engine/services/RecordFile.h"
#include "engine/services/ServiceOverlay.h"

using namespace engine::services;
using persistence_testing::TempDocuments;
using persistence_testing::TraceCapture;

namespace {

// A stand-in on a virtual clock, keeping its records in a fresh folder.
struct StandInWorld : testing_support::Clocked {
    TempDocuments docs;
    // Built from docs, so it must stay declared after it: members are initialised in declaration
    // order and destroyed in reverse.
    TraceCapture trace{docs.root()};
    StandInSettings settings;
};

// A TCP port on 127.0.0.1: listening when asked, else bound but refusing connections.
class LocalPort {
public:
    explicit LocalPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel runs don't collide; getsockname
        // below reads back which one it was.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // In and out: getsockname needs the buffer size on entry and overwrites it with the size
        // of the address.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Without listen the port still stays bound, so no other program can start answering on it
        // while the test expects a refusal.
        if (listening) ::listen(fd_, 4);
    }
    ~LocalPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

TEST(RecordFile, KeepsRecordsAndSetsADamagedFileAside) {
    TempDocuments docs;
    RecordFile f("records.json", docs.path());
    // With no file written yet, load gives an empty object rather than an error.
    EXPECT_EQ(f.load(), nlohmann::json::object());
    ASSERT_TRUE(f.save({{"best", 12}}));
    EXPECT_EQ(f.load()["best"], 12);
    EXPECT_FALSE(persistence_testing::temporaryBeside(f.path()));

    // The closing brace is missing, as after a write cut short. load must give an empty object and
    // move the bytes unchanged to the ".damaged" name, which leaves the original path free.
    persistence_testing::writeBytes(f.path(), "{\"best\": 1");
    EXPECT_EQ(f.load(), nlohmann::json::object());
    EXPECT_EQ(persistence_testing::readBytes(f.path() + ".damaged"), "{\"best\": 1");
    EXPECT_FALSE(persistence_testing::exists(f.path()));
}

TEST(Reachability, ProbesALocalListenerForReal) {
    LocalPort open(true), closed(false);
    EXPECT_TRUE(Reachability::probe("127.0.0.1", open.port(), 1000));
    EXPECT_FALSE(Reachability::probe("127.0.0.1", closed.port(), 1000));
    EXPECT_FALSE(Reachability::probe("", open.port(), 1000));
    EXPECT_TRUE(Reachability(Reachability::Mode::Probe).isReachable("127.0.0.1", open.port()));
}

TEST(Reachability, TheSettingAnswersWithoutAConnection) {
    LocalPort closed(false);
    // Each port contradicts the setting, refusing under Online and listening under Offline, so a
    // mode that really connected would give the opposite answer and fail.
    EXPECT_TRUE(Reachability(Reachability::Mode::Online).isReachable("127.0.0.1", closed.port()));
    LocalPort open(true);
    EXPECT_FALSE(Reachability(Reachability::Mode::Offline).isReachable("127.0.0.1", open.port()));
}

TEST(GameNetworkStandIn, LoginsAnswerInTurnAfterTheDelay) {
    StandInWorld w;
    // Three answers for the four logins below, so the fourth shows what happens once the list runs
    // out.
    w.settings.login = {LoginAnswer::Fail, LoginAnswer::Cancel, LoginAnswer::Success};
    w.settings.replyMs = 500;
    GameNetwork gpg(GameNetwork::Provider::GooglePlay, w.settings, w.docs.path());
    std::vector<NetworkEvent> answers;
    auto keep = [&](const NetworkEvent& e) { answers.push_back(e); };
    // All four are requested before the clock moves, so they fall due together at 500, and the
    // answers must keep the order of the requests.
    for (int i = 0; i < 4; ++i) gpg.login(true, keep);
    w.at(499);
    EXPECT_TRUE(answers.empty());
    w.at(500);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0].isError);
    EXPECT_TRUE(answers[1].isError);  // Google Play Games reports a cancel as an error
    EXPECT_FALSE(answers[2].isError);
    EXPECT_EQ(answers[2].data, true);
    EXPECT_FALSE(answers[3].isError);  // the last answer repeats
    EXPECT_TRUE(gpg.signedIn());

    // Game Center's cancelled sign-in is an answer without a player.
    w.settings.login = {LoginAnswer::Cancel};
    GameNetwork gc(GameNetwork::Provider::GameCenter, w.settings, w.docs.path());
    // For Game Center, init itself starts the sign-in; no login call is needed. Asked at 500 with
    // a 500 ms delay, it answers at 1000.
    gc.init(keep);
    w.at(1000);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_FALSE(answers[4].isError);
    EXPECT_TRUE(answers[4].data.is_null());
    EXPECT_FALSE(gc.signedIn());
}

TEST(GameNetworkStandIn, RemembersTheBestScoreAndAnswersUnlocksWithTheirId) {
    StandInWorld w;
    w.settings.replyMs = 100;
    {
        GameNetwork gpg(GameNetwork::Provider::GooglePlay, w.settings, w.docs.path());
        // An empty callback is allowed: the sign-in still takes effect when the delay has passed.
        gpg.login(true, {});
        w.at(100);
        ASSERT_TRUE(gpg.signedIn());
        gpg.submitHighScore("board", 120);
        // A lower score must not replace a better one: 120 then 80 leaves 120.
        gpg.submitHighScore("board", 80);
        std::vector<NetworkEvent> replies;
        gpg.unlockAchievement("ach-1", 100, true, [&](const NetworkEvent& e) { replies.push_back(e); });
        // The unlock was requested at 100, so with a 100 ms delay its reply is due at 200 and not
        // a millisecond earlier.
        w.at(199);
        EXPECT_TRUE(replies.empty());
        w.at(200);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].data["achievementId"], "ach-1");
    }
    // A new start of the service finds what it recorded.
    GameNetwork again(GameNetwork::Provider::GooglePlay, w.settings, w.docs.path());
    EXPECT_EQ(again.bestScore("board"), 120.0);
    EXPECT_TRUE(again.hasAchievement("ach-1"));
    // Scores and achievements survive a restart, but the sign-in does not.
    EXPECT_FALSE(again.signedIn());
    // A board without a score gives no value at all, which callers can tell from a score of 0.
    EXPECT_FALSE(again.bestScore("other"));
}

TEST(GameNetworkStandIn, NeverRepliesToUnlocksWhenToldSo) {
    StandInWorld w;
    w.settings.unlockReplies = false;
    GameNetwork gpg(GameNetwork::Provider::GooglePlay, w.settings, w.docs.path());
    gpg.login(true, {});
    w.run(400);
    int replies = 0;
    gpg.unlockAchievement("ach-2", 100, true, [&](const NetworkEvent&) { ++replies; });
    // The setting silences only the reply; the achievement is still recorded.
    w.run(5000);
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(gpg.hasAchievement("ach-2"));
}

TEST(GameNetworkStandIn, ItsScreenListsWhatItRecorded) {
    StandInWorld w;
    GameNetwork gc(GameNetwork::Provider::GameCenter, w.settings, w.docs.path());
    gc.init({});
    w.run(400);
    gc.submitHighScore("lb", 321);
    gc.showLeaderboards("AllTime");
    ServiceOverlay* o = ServiceOverlay::find(w.rt, "standin.leaderboards");
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->lines().size(), 1u);
    EXPECT_EQ(o->lines()[0], "lb\nBest: 321");
    // Its Close button takes it away.
    float x = 0, y = 0;
    // Fills x and y with the point to touch, and fails if no button has that label.
    ASSERT_TRUE(o->buttonCenter("Close", x, y));
    // The press and the release each get their own frame, so the button sees a full tap.
    w.rt.postTouch(engine::TouchPhase::Began, x, y);
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Ended, x, y);
    w.frame();
    EXPECT_EQ(ServiceOverlay::find(w.rt, "standin.leaderboards"), nullptr);
    // The back key leaves it too, and counts as handled.
    gc.showAchievements();
    ASSERT_NE(ServiceOverlay::find(w.rt, "standin.achievements"), nullptr);
    bool handled = false;
    // Overwritten on each dispatch, so it ends with the result for the last key event of the
    // frame.
    w.rt.onKeyDispatched = [&](const engine::KeyEvent&, bool h) { handled = h; };
    w.rt.postKey("back", engine::KeyPhase::Down);
    w.rt.postKey("back", engine::KeyPhase::Up);
    w.frame();
    EXPECT_TRUE(handled);
    EXPECT_FALSE(w.rt.exitRequested());
    EXPECT_EQ(ServiceOverlay::find(w.rt, "standin.achievements"), nullptr);
}

TEST(GameCircleStandIn, BecomesReadyWithTheSignInOfTheSetting) {
    struct Case {
        LoginAnswer answer;
        bool signedIn;
    } cases[] = {{LoginAnswer::Success, true}, {LoginAnswer::Fail, false}, {LoginAnswer::Cancel, false}};
    for (const Case& c : cases) {
        // A new world for each case gives an empty folder; otherwise the score saved by the
        // Success case could be found by the later ones.
        StandInWorld w;
        w.settings.login = {c.answer};
        w.settings.replyMs = 250;
        GameCircle circle(w.settings, w.docs.path());
        circle.init(true, true, false);
        w.at(249);
        EXPECT_FALSE(circle.isReady());
        w.at(250);
        // Ready means the service has answered, not that a player is there: it holds after Fail
        // and Cancel too.
        EXPECT_TRUE(circle.isReady());
        EXPECT_EQ(circle.isPlayerSignedIn(), c.signedIn);
        circle.submitScore("adventuremasters", 50);
        // A score is kept only for a signed-in player, so its presence must match the sign-in.
        EXPECT_EQ(circle.bestScore("adventuremasters").has_value(), c.signedIn);
    }
}

TEST(FacebookStandIn, TheFeedDialogShowsThePostAndAnswersItsButtons) {
    struct Case {
        const char* button;
        bool didComplete;
        std::string response;
    } cases[] = {{"Post", true, "post_id=1"}, {"Cancel", false, Facebook::CANCELLED}};
    for (const Case& c : cases) {
        StandInWorld w;
        Facebook fb(w.settings);
        std::vector<FacebookServiceEvent> results;
        fb.showDialog("feed",
                      {{"name", "Umbrawood"}, {"caption", "A caption"}, {"link", "https://x.example/"}},
                      [&](const FacebookServiceEvent& e) { results.push_back(e); });
        ServiceOverlay* o = ServiceOverlay::find(w.rt, "standin.facebook.feed");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->lines()[0], "Umbrawood");
        EXPECT_EQ(o->lines()[1], "A caption");
        // Lines are read by position: the link is the fourth line, although the post gives only
        // three fields.
        EXPECT_EQ(o->lines()[3], "Link: https://x.example/");
        w.run(5000);
        EXPECT_TRUE(results.empty());  // it waits for the player
        float x = 0, y = 0;
        // The overlay pointer is last used here, because the tap below closes the dialog.
        ASSERT_TRUE(o->buttonCenter(c.button, x, y));
        w.rt.postTouch(engine::TouchPhase::Began, x, y);
        w.frame();
        w.rt.postTouch(engine::TouchPhase::Ended, x, y);
        w.frame();
        ASSERT_EQ(results.size(), 1u) << c.button;
        EXPECT_EQ(results[0].type, "dialog");
        // Cancelling is not an error; didComplete and the response tell it from a post.
        EXPECT_FALSE(results[0].isError);
        EXPECT_EQ(results[0].didComplete, c.didComplete);
        EXPECT_EQ(results[0].response, c.response);
        EXPECT_FALSE(fb.dialogOpen());
    }
}

TEST(FacebookStandIn, AnswersTheDialogFromTheSettingAndNeverTracesTheToken) {
    StandInWorld w;
    w.settings.facebookDialog = StandInSettings::Dialog::Fail;
    Facebook fb(w.settings);
    std::string token;
    fb.login({"public_profile"}, [&](const FacebookServiceEvent& e) { token = e.token; });
    w.run(w.settings.replyMs);
    // Proves the login delivered a real token, without which the search through the trace below
    // would mean nothing.
    ASSERT_GE(token.size(), 20u);
    EXPECT_TRUE(fb.loggedIn());
    std::vector<FacebookServiceEvent> results;
    fb.showDialog("feed", {}, [&](const FacebookServiceEvent& e) { results.push_back(e); });
    // With a fixed answer set, the dialog replies after the delay and needs no tap.
    w.run(w.settings.replyMs);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].isError);
    EXPECT_FALSE(results[0].didComplete);
    for (const auto& e : w.trace.events("standin"))
        EXPECT_EQ(e.dump().find(token), std::string::npos) << e.dump();
}

TEST(AnalyticsClientStandIn, QueuesEveryHitInAFileAndTracesIt) {
    StandInWorld w;
    {
        AnalyticsClient c(w.docs.path());
        c.init("UA-1-1", "", false);
        c.logScreenName("Home Scene");
        c.logSocial("Facebook", "Share", "App", false);
        c.logTiming(1234, "Game", "Play time");
    }
    AnalyticsClient again(w.docs.path());
    const nlohmann::json& q = again.queue();
    // Three queued against four traced below: init traces a "start" hit but does not queue it.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0]["name"], "Home Scene");
    // The id given to init is stored with the hit.
    EXPECT_EQ(q[0]["tid"], "UA-1-1");
    EXPECT_EQ(q[1]["didComplete"], false);
    EXPECT_EQ(q[2]["value"], 1234);
    auto hits = w.trace.events("analytics");
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0]["hit"], "start");
    EXPECT_EQ(hits[3]["hit"], "timing");
    EXPECT_EQ(hits[3]["category"], "Game");
}

TEST(AnalyticsClientStandIn, KeepsOnlyTheNewestHits) {
    StandInWorld w;
    AnalyticsClient c(w.docs.path());
    // Five hits too many, labelled from 0: labels 0 to 4 are dropped from the front, so the oldest
    // one left is "5".
    for (size_t i = 0; i < AnalyticsClient::MAX_QUEUE + 5; ++i)
        c.logEvent("Options", "Music", std::to_string(i));
    AnalyticsClient again(w.docs.path());
    ASSERT_EQ(again.queue().size(), AnalyticsClient::MAX_QUEUE);
    EXPECT_EQ(again.queue()[0]["label"], "5");
}

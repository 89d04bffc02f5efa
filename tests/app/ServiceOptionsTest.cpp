#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

using app::CommandLine;
using engine::services::LoginAnswer;
using S = engine::services::StandInSettings;

namespace {
// Takes the list by value because it puts a program name in front, the place argv[0] has; callers
// pass the options alone.
bool parseArgs(std::vector<const char*> args, CommandLine& cl, std::string& error) {
    args.insert(args.begin(), "umbrawood");
    return cl.parse(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(ServiceOptions, SetTheStandInsBehaviour) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parseArgs({"--network", "offline", "--login", "fail,cancel,success", "--service-reply-ms",
                           "never", "--facebook-login=cancel", "--facebook-dialog", "fail"},
                          cl, error))
        << error;
    S s = cl.standIns();
    EXPECT_EQ(s.network, S::Network::Offline);
    EXPECT_EQ(s.login,
              (std::vector<LoginAnswer>{LoginAnswer::Fail, LoginAnswer::Cancel, LoginAnswer::Success}));
    // "never" is not a delay: it turns the unlock replies off, in a flag separate from replyMs.
    EXPECT_FALSE(s.unlockReplies);
    EXPECT_EQ(s.facebookLogin, std::vector<LoginAnswer>{LoginAnswer::Cancel});
    EXPECT_EQ(s.facebookDialog, S::Dialog::Fail);

    // The same CommandLine is parsed again on purpose: a number after "never" must set the delay
    // and also turn the replies back on.
    ASSERT_TRUE(parseArgs({"--service-reply-ms", "40"}, cl, error));
    EXPECT_DOUBLE_EQ(cl.standIns().replyMs, 40);
    EXPECT_TRUE(cl.standIns().unlockReplies);
}

// The third case shows that --headless changes only the defaults: an explicit offline or ask still
// wins over it.
TEST(ServiceOptions, HeadlessNeverProbesAndAnswersTheDialogItself) {
    struct Case {
        std::vector<const char*> args;
        S::Network network;
        S::Dialog dialog;
    } cases[] = {
        {{"--headless"}, S::Network::Online, S::Dialog::Post},
        {{}, S::Network::Probe, S::Dialog::Ask},
        {{"--headless", "--network", "offline", "--facebook-dialog", "ask"},
         S::Network::Offline,
         S::Dialog::Ask},
        {{"--network", "online"}, S::Network::Online, S::Dialog::Ask},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(parseArgs(c.args, cl, error)) << error;
        EXPECT_EQ(cl.standIns().network, c.network);
        EXPECT_EQ(cl.standIns().facebookDialog, c.dialog);
    }
}

// An empty item in a login list is an error wherever it stands, so both "success," and
// "success,,fail" are refused rather than shortened. The last case ends the command line where a
// value should follow.
TEST(ServiceOptions, BadValuesSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--network", "maybe"}, "online or offline"},
        {{"--login", "yes"}, "success, fail or cancel"},
        {{"--login", "success,"}, "success, fail or cancel"},
        {{"--login", "success,,fail"}, "success, fail or cancel"},
        {{"--service-reply-ms", "-5"}, "or never"},
        {{"--service-reply-ms", "soon"}, "or never"},
        {{"--facebook-dialog", "like"}, "ask, post, cancel or fail"},
        {{"--facebook-login"}, "needs a value"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(parseArgs(c.args, cl, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_NE(CommandLine::usage().find("--service-reply-ms N|never"), std::string::npos);
}

/*
 * Checks the two texts a user hands the program, the argument list and the timed script, through
 * CommandLine::parse and parseScript. Both answer a bool and put the reason for a refusal into an
 * error string, so the refusal tests are tables that pair an input with a fragment its message
 * must hold. The fragment is searched for, not compared whole, which leaves the rest of the
 * wording free to change. Each table row parses into a fresh object, so nothing carries over to
 * the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "app/Script.h"

using namespace app;

namespace {
// Takes the arguments by value because it puts the program's name in front, where argv[0] belongs:
// {"--trace"} reaches the parser with a count of 2. No null pointer closes the array, unlike
// main's argv, so the parser must stop at the count.
bool parse(std::vector<const char*> args, CommandLine& cl, std::string& error) {
    args.insert(args.begin(), "umbrawood");
    return cl.parse(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    CommandLine cl;
    std::string error;
    // Asserted, since the checks below dereference the seed and the seconds. The list mixes
    // `--flag value` with `--flag=value`, and the platform shows that a value keeps its space.
    ASSERT_TRUE(parse({"--headless", "--device", "640x960", "--platform=iPhone OS", "--os-version", "10.3", "--store",
                       "apple", "--seed", "42", "--fps=30", "--seconds", "2.5", "--trace", "t.jsonl", "--debug",
                       "--test-mode", "--record=r.replay"},
                      cl, error))
        << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.deviceWidth, 640);
    EXPECT_EQ(cl.deviceHeight, 960);
    EXPECT_EQ(cl.platform, "iPhone OS");
    EXPECT_EQ(cl.store, "apple");
    EXPECT_EQ(*cl.seed, 42u);
    EXPECT_EQ(cl.fps, 30);
    EXPECT_DOUBLE_EQ(*cl.seconds, 2.5);
    EXPECT_TRUE(cl.debug);
    EXPECT_TRUE(cl.testMode);
    EXPECT_FALSE(cl.testRealLevelMode);
    EXPECT_EQ(cl.record, "r.replay");
}

TEST(CommandLine, ReadsTheAutoplayerAndTheStartLevel) {
    // A row that parses lists the default for each flag it leaves out: skill 1, until -1, start 0.
    // A refused row is judged by `says` alone. In the fourth row --start-level comes before the
    // mode it depends on, so that dependency cannot be judged until all arguments are read.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool autoplay;
        double skill;
        int until;
        int start;  // 0: none
        const char* says;
    } cases[] = {
        {{"--autoplay"}, true, true, 1.0, -1, 0, ""},
        {{"--autoplay", "--autoplay-skill", "0.25", "--autoplay-until-level", "3"}, true, true, 0.25, 3, 0, ""},
        {{"--test-mode", "--start-level", "42"}, true, false, 1.0, -1, 42, ""},
        {{"--start-level=7", "--test-real-level-mode"}, true, false, 1.0, -1, 7, ""},
        {{"--start-level", "7"}, false, false, 1.0, -1, 0, "needs --test-mode"},
        {{"--test-mode", "--start-level", "0"}, false, false, 1.0, -1, 0, "--start-level"},
        {{"--autoplay-skill", "1.5"}, false, false, 1.0, -1, 0, "from 0 to 1"},
        {{"--autoplay-skill", "-0.1"}, false, false, 1.0, -1, 0, "from 0 to 1"},
        {{"--autoplay=1"}, false, false, 1.0, -1, 0, "takes no value"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        ASSERT_EQ(parse(c.args, cl, error), c.ok) << c.args[0] << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(cl.autoplay, c.autoplay);
        EXPECT_DOUBLE_EQ(cl.autoplaySkill, c.skill);
        EXPECT_EQ(cl.autoplayUntilLevel, c.until);
        // 0 can stand for "none" here because the parser refuses 0 as a start level, as a row
        // above shows.
        EXPECT_EQ(cl.startLevel.value_or(0), c.start);
    }
    EXPECT_NE(CommandLine::usage().find("--autoplay-skill"), std::string::npos);
    EXPECT_NE(CommandLine::usage().find("--start-level"), std::string::npos);
}

TEST(CommandLine, BadFlagsAndValuesSayWhatIsWrong) {
    // `0x1920` is a width of zero with a height of 1920, and must be refused like the size with no
    // height.
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"--device", "1080"}, "--device"},
        {{"--device", "0x1920"}, "--device"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "sixty"}, "--fps"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seed", "-3"}, "--seed"},
        {{"--trace"}, "needs a value"},
        {{"--headless=yes"}, "takes no value"},
        {{"--record"}, "needs a value"},
        {{"--replay", "a.replay", "--autoplay"}, "takes no --autoplay or --script"},
        {{"--replay", "a.replay", "--script", "s.script"}, "takes no --autoplay or --script"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(parse(c.args, cl, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Script, ParsesCommandsInTimeOrderAndSkipsComments) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    // Seven lines make five commands: the comment line and the blank one yield none, and the
    // remark after `back` is dropped.
    ASSERT_TRUE(parseScript("# a run\n"
                            "3000 tap 160 300\n"
                            "\n"
                            "100 back   # leave\n"
                            "4000 screenshot home_01\n"
                            "5000 key volumeUp\n"
                            "6000 quit\n",
                            cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 5u);
    // Written after the tap at 3000, but due at 100, so it comes first.
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Back);
    EXPECT_EQ(cmds[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_FLOAT_EQ(cmds[1].y, 300);
    EXPECT_EQ(cmds[2].arg, "home_01");
    EXPECT_EQ(cmds[3].arg, "volumeUp");
}

TEST(Script, ALineThatDoesNotParseNamesItsNumber) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"100 tap 1 2\n200 tap 1\n", "line 2:"},
        {"soon tap 1 2\n", "line 1:"},
        {"100 jump\n", "line 1: unknown command"},
        {"# fine\n100 quit now\n", "line 2:"},
        {"100 screenshot ../../etc/x\n", "line 1: screenshot name"},
        {"100\n", "missing command"},
        {"100 tap 1e300 2\n", "line 1: tap at 1e300 2 is off any screen"},
        {"100 press 5 -2e6\n", "line 1: press at 5 -2e6 is off any screen"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, cmds, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

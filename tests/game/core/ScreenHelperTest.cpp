/*
 * Compares screen metrics, name and version parsing, font names and palette colours with fixed
 * numbers. Screen holds its metrics in statics, so a display has to be applied with reset before
 * they are read, and the last one applied stays in force. The parsing functions work on the string
 * they are handed, while the platform and font queries take no arguments and answer for the
 * Clocked environment alive at that moment, which is why the environments sit in separate blocks.
 */
#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "Config.h"
#include "game/ui/ColorUtils.h"
#include "game/ui/FontManager.h"
#include "game/core/Helper.h"
#include "game/core/Screen.h"

using game::Screen;

TEST(Screen, MetricsForPhonesAndTablets) {
    struct Case {
        int pw, ph;
        float cw, ch;
    } cases[] = {{1080, 1920, 320, 569}, {1536, 2048, 360, 480}, {640, 960, 320, 480}, {1080, 2160, 320, 640}};
    for (const Case& c : cases) {
        engine::Display d = config::displayFor(c.pw, c.ph);
        EXPECT_EQ(d.contentWidth, c.cw) << c.pw << "x" << c.ph;
        EXPECT_EQ(d.contentHeight, c.ch) << c.pw << "x" << c.ph;
        Screen::reset(d);
        // The visible area is the device's whole screen, centred on the content area.
        EXPECT_NEAR(Screen::WIDTH * d.scale, c.pw, 0.01);
        EXPECT_NEAR(Screen::HEIGHT * d.scale, c.ph, 0.01);
        EXPECT_LE(Screen::LEFT, 0.f);
        // The overhang is equal on both sides: with LEFT at -m, RIGHT is the content width plus m,
        // so the sum gives the content width back.
        EXPECT_FLOAT_EQ(Screen::LEFT + Screen::RIGHT, c.cw);
        EXPECT_FLOAT_EQ(Screen::CENTER_X, c.cw / 2);
        EXPECT_FLOAT_EQ(Screen::CENTER_Y, c.ch / 2);
        EXPECT_FLOAT_EQ(Screen::ZOOM_X, Screen::WIDTH / c.cw);
        EXPECT_FLOAT_EQ(Screen::BODY_SCALE, 0.25f);
    }
    // 16:9 rounds its content height up, so the screen is a hair wider than 320.
    Screen::reset(config::displayFor(1080, 1920));
    // The scale is 1920 / 569 = 3.37434, the smaller of the two ratios, so 1080 pixels show
    // 320.0625 units; half of the surplus 0.0625 lies left of zero.
    EXPECT_NEAR(Screen::LEFT, -0.03125, 1e-4);
    EXPECT_FLOAT_EQ(Screen::TOP, 0);
}

TEST(Screen, ImageSuffixFollowsTheContentScale) {
    EXPECT_EQ(config::displayFor(320, 480).imageSuffix(), "");
    EXPECT_EQ(config::displayFor(640, 960).imageSuffix(), "@2x");
    // 1080 pixels over 320 units is a scale of about 3.37, so the candidates start at @3x and end
    // with the plain name.
    EXPECT_EQ(config::displayFor(1080, 1920).imageSuffixCandidates(), (std::vector<std::string>{"@3x", "@2x", ""}));
}

TEST(Helper, OSVersionReadsTheFirstThreeCharacters) {
    struct Case {
        const char* v;
        double expected;
    } cases[] = {{"4.4.2", 4.4}, {"10.3", 10}, {"7.1.2", 7.1}, {"13", 13}, {"4.3.1", 4.3},
                 {"beta", 1},    {"", 1},      {"4a.1", 1}};
    // "10.3" is cut to "10." and gives 10; "4a.1" is cut to "4a.", which is not a number, and
    // gives 1 just as empty text does.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(game::Helper::parseOSVersion(c.v), c.expected) << c.v;
}

// Every platform and store branch of the game reads the names through these, so a name
// differs from the command line's only here.
TEST(Helper, PlatformAndStoreNamesAreReadOnce) {
    using game::Helper::Platform;
    using game::Helper::Store;
    // Matching is case-sensitive, so "android" is Other, and a Mac counts as Ios.
    const std::pair<const char*, Platform> platforms[] = {
        {"Android", Platform::Android}, {"iPhone OS", Platform::Ios},
        {"Mac OS X", Platform::Ios},    {"WinPhone", Platform::WinPhone},
        {"android", Platform::Other},   {"Linux", Platform::Other},
        {"", Platform::Other}};
    for (const auto& [name, want] : platforms) EXPECT_EQ(game::Helper::platformOf(name), want) << name;
    const std::pair<const char*, Store> stores[] = {{"google", Store::Google},
                                                    {"amazon", Store::Amazon},
                                                    {"Amazon", Store::Other},
                                                    {"apple", Store::Other}};
    for (const auto& [name, want] : stores) EXPECT_EQ(game::Helper::storeOf(name), want) << name;
}

TEST(Helper, PlatformQueriesAndFontNames) {
    {
        testing_support::Clocked c({"Android", "13", "google"});
        EXPECT_TRUE(game::Helper::isAndroid());
        EXPECT_EQ(game::FontManager::getDefault(), "Woodstamp.otf");
        EXPECT_EQ(game::FontManager::getAccentFont2(), "Ghosts.ttf");
    }
    {
        testing_support::Clocked c({"iPhone OS", "10.3", "apple"});
        EXPECT_TRUE(game::Helper::isIOS());
        // The same font goes by its file name on Android but by its bare name here.
        EXPECT_EQ(game::FontManager::getDefault(), "Woodstamp");
        EXPECT_DOUBLE_EQ(game::Helper::getOSVersion(), 10);
    }
    {
        testing_support::Clocked c({"Linux", "1", "none"});
        EXPECT_EQ(game::FontManager::getAccentFont(), "");
    }
}

TEST(ColorUtils, PaletteAndAlphas) {
    using namespace game::ColorUtils;
    EXPECT_FLOAT_EQ(background().r, 62 / 255.f);
    EXPECT_FLOAT_EQ(accentGreen().g, 199 / 255.f);
    EXPECT_FLOAT_EQ(blackOverlay().a, 0.7f);
    // The argument replaces the default alpha of 0.7.
    EXPECT_FLOAT_EQ(blackOverlay(0.75f).a, 0.75f);
    EXPECT_FLOAT_EQ(transparent().a, 0.01f);
    EXPECT_FLOAT_EQ(orange(0.5f).r, 231 / 255.f);
    EXPECT_FLOAT_EQ(orange(0.5f).a, 0.5f);
}

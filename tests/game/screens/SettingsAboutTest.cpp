/*
 * Drives the settings and about overlays with taps and the back key on the test's clock, then
 * checks the saved preferences, the sounds, the layout and the overlay that is open. The fixture
 * goes to the home scene, opens settings and lets the entrance run out, so that tests start on a
 * settled panel. A press includes the time its action needs, so the checks after it see the
 * result. Times are in milliseconds, and the delays in the tests count on top of those a press has
 * already used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "OverlaySupport.h"
#include "engine/Shapes.h"
#include "engine/services/ServiceOverlay.h"
#include "game/ui/Button.h"
#include "game/screens/AboutScene.h"
#include "game/screens/SettingsScene.h"
#include "game/ui/GlobalSettings.h"
#include "game/screens/AboutView.h"
#include "game/screens/SettingsView.h"
#include "game/core/Constants.h"

using namespace game;
using overlays_test::Overlays;

namespace {
struct Settings : Overlays {
    Settings() {
        scenes.gotoScene(Navigator::HOME);
        run(50);
        nav.gotoSettings();
        run(1400);  // the entrance is over
    }
    // Null when the overlay now open isn't the settings one; tests that dereference the result at
    // once rely on settings being in front.
    SettingsView* view() {
        auto* s = overlay<SettingsScene>();
        return s ? s->settingsView.get() : nullptr;
    }
    AboutView* about() {
        auto* s = overlay<AboutScene>();
        return s ? s->aboutView.get() : nullptr;
    }
    // Uses up 330 ms of the clock, so a wait that follows counts from the end of the press, not
    // from the tap.
    void press(const BaseView* control) {
        tapOn(control->view);
        run(330);  // the bounce, then the action
    }
};
}  // namespace

TEST(OptionsPanel, TheSwitchesWriteThePreferencesAtOnceAndActOnTheSound) {
    Settings w;
    GlobalSettings* panel = w.view()->globalSettings;
    ASSERT_TRUE(panel->btnMusic->isOn());
    ASSERT_TRUE(panel->btnSound->isOn());

    w.press(panel->btnMusic);
    // The fallback is the opposite of the expected value here and in the reads below, so a key
    // that was never written fails the check as well.
    EXPECT_FALSE(w.prefs->getBool("musicOn", true));
    EXPECT_FALSE(w.prefs->pendingCommit()) << "saved at once";
    w.run(1100);
    EXPECT_FLOAT_EQ(w.audio->getVolume(SoundManager::CHANNEL_BACKGROUND), 0.f) << "faded out";
    EXPECT_EQ(w.ears->stops.back(), SoundManager::CHANNEL_BACKGROUND) << "then stopped";
    // Counted while the music is off, so the one extra play below can only come from the second
    // press.
    const int musicPlays = w.ears->count("background.mp3");
    w.press(panel->btnMusic);
    EXPECT_TRUE(w.prefs->getBool("musicOn", false));
    EXPECT_EQ(w.ears->count("background.mp3"), musicPlays + 1) << "the music starts again";

    w.press(panel->btnSound);
    EXPECT_FALSE(w.prefs->getBool("soundOn", true));
    EXPECT_FALSE(w.prefs->pendingCommit());
    // These baselines are taken after the press that turned effects off, so a click from that
    // press can't upset the comparison.
    const int chains = w.ears->count("chain.wav"), clicks = w.ears->count("click");
    // Asks for an effect directly while the switch is off; the unchanged count below shows that it
    // was dropped.
    w.context.sound().playChain();
    w.press(panel->btnSound);  // this press itself is silent: effects are off until it acts
    EXPECT_EQ(w.ears->count("chain.wav"), chains);
    EXPECT_EQ(w.ears->count("click"), clicks);
    EXPECT_TRUE(w.prefs->getBool("soundOn", false));

    w.press(w.view()->heroColorSwitch);
    EXPECT_FALSE(w.prefs->getBool("use_hero_color", true));
    EXPECT_FALSE(w.prefs->pendingCommit());
}

TEST(OptionsPanel, TheRowFitsTheScreenAndACoinPicksRateOrShare) {
    Settings w;
    std::set<std::string> seen;
    // A fresh panel is built each round because the choice is made per panel. With a fair coin, 16
    // panels all showing the same button would come up about once in 32768 runs.
    for (int i = 0; i < 16; ++i) {
        std::unique_ptr<GlobalSettings> panel = testing_support::createIn<GlobalSettings>(w.context);
        const std::string id = panel->btnRate->id;
        EXPECT_TRUE(id == "btnRate" || id == "btnShare") << id;
        seen.insert(id);
        for (const BaseView* b :
             {static_cast<const BaseView*>(panel->btnSound), static_cast<const BaseView*>(panel->btnMusic),
              static_cast<const BaseView*>(panel->btnLeaderboard),
              static_cast<const BaseView*>(panel->btnAchievement),
              static_cast<const BaseView*>(panel->btnRate)}) {
            engine::Bounds bb = b->view->contentBounds();
            EXPECT_GE(bb.xMin, Screen::LEFT) << b->id;
            EXPECT_LE(bb.xMax, Screen::RIGHT) << b->id;
            EXPECT_NEAR(b->view->y, Screen::BOTTOM - 35.f, 1e-3f) << b->id;
        }
        panel->destroy();
    }
    EXPECT_EQ(seen.size(), 2u) << "both buttons turn up";
    // Evenly spaced places around the centre, the fifth one empty.
    const float step = GlobalSettings::placeX(1) - GlobalSettings::placeX(0);
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(GlobalSettings::placeX(i) - GlobalSettings::placeX(i - 1), step, 1e-3f);
    // Places 2 and 3 are the middle pair of the six, so their mean is the screen's centre.
    EXPECT_NEAR(GlobalSettings::placeX(2) + GlobalSettings::placeX(3), 2 * Screen::CENTER_X, 1e-3f);
}

TEST(AboutScreen, OpensInTheSettingsPlaceSlidesTheCreditsUpInOrderAndGoesBackToSettings) {
    Settings w;
    w.press(w.view()->btnInfo);
    AboutView* a = w.about();
    ASSERT_NE(a, nullptr) << "the about screen took the settings overlay's place";
    // Read once the press is over; the check times below are offsets from this moment.
    const double opened = w.rt.now();
    const auto& credits = Constants::shared().ABOUT_CREDITS;
    ASSERT_GE(credits.size(), 2u);
    EXPECT_EQ(a->musicCredit->text(), credits[0]);
    EXPECT_EQ(a->sfxCredit->text(), credits[1]);
    EXPECT_EQ(a->version->text(), Constants::shared().version);

    struct Block {
        engine::Text* text;
        double delay;
    };
    // Listed from top to bottom on the screen, since the last loop compares each block with the
    // one before it.
    const Block blocks[] = {{a->version, 1200},     {a->development, 1300}, {a->music, 1500},
                            {a->musicCredit, 1500}, {a->sfx, 1800},         {a->sfxCredit, 1800},
                            {a->credits, 2100},     {a->moreCredits, 2100}};
    // Each block waits below the screen until its delay, then slides up into its place.
    struct Check {
        double at;
        size_t block;
        bool waiting;
    };
    // Two samples per block, 20 ms before its delay and 360 ms after. The version gives 1180 and
    // 1560, the development block 1280 and 1660, so the samples of different blocks interleave.
    std::vector<Check> checks;
    for (size_t i = 0; i < std::size(blocks); ++i) {
        checks.push_back({blocks[i].delay - 20, i, true});
        checks.push_back({blocks[i].delay + 360, i, false});
    }
    // The clock only runs forward, so the samples must be visited by time: 1280 for the second
    // block comes before 1560 for the first. Equal times keep their block order.
    std::stable_sort(checks.begin(), checks.end(),
                     [](const Check& x, const Check& y) { return x.at < y.at; });
    std::vector<float> landed(std::size(blocks));
    for (const Check& c : checks) {
        w.runUntil(opened, c.at);
        engine::Text* t = blocks[c.block].text;
        if (c.waiting) {
            EXPECT_FLOAT_EQ(t->y, Screen::BOTTOM + t->height()) << t->text() << ": waits below the screen";
        } else {
            // Only stored here. The last sample falls at 2100 + 360 = 2460, and the comparison at
            // 3000 would catch a block that was still moving when sampled.
            landed[c.block] = t->y;
        }
    }
    w.runUntil(opened, 3000);
    for (size_t i = 0; i < std::size(blocks); ++i) {
        EXPECT_FLOAT_EQ(blocks[i].text->y, landed[i])
            << blocks[i].text->text() << ": in place once its slide is over";
        if (i > 0) {
            // y grows downwards, so a larger value is lower on the screen.
            EXPECT_GT(landed[i], landed[i - 1]) << "top to bottom";
        }
    }

    w.back();
    EXPECT_EQ(w.overlayName(), Navigator::ABOUT) << "the back key is consumed and does nothing";
    w.press(a->btnBack);
    EXPECT_EQ(w.overlayName(), Navigator::ABOUT) << "fading out first";
    // Together with the press this makes 730 ms since the tap, enough for the fade and the change
    // of overlay.
    w.run(400);
    EXPECT_EQ(w.overlayName(), Navigator::SETTINGS) << "back leads to settings, not home";
}

TEST(SettingsScreen, TheBackKeyOnAServiceScreenAboveItClosesOnlyThatScreen) {
    Settings w;
    bool closed = false;
    // The flag is set by the Close button's own callback, so it also shows that the back key runs
    // the same callback as that button.
    engine::services::ServiceOverlay::show(w.rt, "standin.leaderboards", "Leaderboards", {"No score yet."},
                                           {{"Close", [&] { closed = true; }}});
    w.back();
    w.run(500);
    EXPECT_TRUE(closed);
    EXPECT_EQ(engine::services::ServiceOverlay::find(w.rt, "standin.leaderboards"), nullptr);
    EXPECT_EQ(w.overlayName(), Navigator::SETTINGS) << "settings underneath heard nothing";
    EXPECT_FALSE(w.rt.exitRequested());
}

TEST(SettingsScreen, TheBackKeyFadesOutThenGoesHome) {
    Settings w;
    w.back();
    w.run(100);
    EXPECT_EQ(w.overlayName(), Navigator::SETTINGS);
    // After 100 ms the fade is under way but the overlay is still there; both are gone by 400 ms.
    EXPECT_LT(w.view()->view->alpha, 1.f);
    w.run(300);
    EXPECT_EQ(w.scenes.overlay(), nullptr);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::HOME);
}

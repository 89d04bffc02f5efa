/*
 * Checks when a tip appears and how long it stays, both for the single tip after a game and for
 * the help cycle that tryShowTip(true) starts. Preferences decide the first kind, so the cases
 * write them before asking for a tip. The text tells which tip is up, the view's alpha whether it
 * can be seen. Times are measured from a start read just before the call, and runUntil steps the
 * clock towards them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "../screens/OverlaySupport.h"
#include "engine/Shapes.h"
#include "game/ui/Tip.h"

using namespace game;
namespace {
// A clock and a context with preferences of its own are all a tip needs.
struct Tips : overlays_test::LocalFolder, testing_support::Clocked {
    GameContext context{rt, folder};
    Preferences* prefs = &context.prefs();
    std::unique_ptr<ViewGroup> root;
    Tips() {
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        // Screen holds shared values, so they are set from this display before any view is built.
        Screen::reset(rt.display);
        rt.random().seed(3);
        root = testing_support::createIn<ViewGroup>(context);
    }
    // Runs no frame past from + ms, so a check does not overshoot the moment it names. frames + 1
    // is the frame about to run.
    void runUntil(double from, double ms) {
        while (static_cast<double>(frames + 1) * frameMs <= from + ms + 1e-9) frame();
    }
    Tip* make() {
        Tip::Opts o;
        o.parent = root.get();
        return add<Tip>(o);
    }
    ~Tips() { root->destroy(); }
};
}  // namespace

TEST(Tips, TheGameOverRulesFollowGamesPlayedTheIntroductoryFlagAndTheRange) {
    struct Case {
        const char* label;
        int played;
        // Left empty, the preference is not written at all, which is not the same case as false.
        std::optional<bool> initialShown;
        std::optional<int> range;
        bool shows;
        bool firstTip;  // the introductory tip in particular
    };
    const Case cases[] = {
        {"first game", 1, {}, {}, false, false},
        {"second game: the introductory tip", 2, {}, {}, true, true},
        {"third game, intro not yet shown", 3, {}, {}, true, true},
        {"intro missed for good", 4, {}, {}, false, false},
        {"3 is a multiple of the missing range", 3, true, {}, true, false},
        {"4 is not a multiple of 3", 4, true, 3, false, false},
        {"4 is a multiple of 2", 4, true, 2, true, false},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so a flag or spacing that one case stores cannot reach the next.
        Tips w;
        w.prefs->putValue("played_times", c.played);
        if (c.initialShown) w.prefs->putValue("initialTipShown", *c.initialShown);
        if (c.range) w.prefs->putValue("tip_range", *c.range);
        Tip* tip = w.make();
        tip->tryShowTip();
        EXPECT_EQ(!tip->text().empty(), c.shows) << c.label;
        if (!c.shows) continue;
        if (c.firstTip) {
            EXPECT_EQ(tip->text(), Tip::TIPS[0]) << c.label;
            EXPECT_TRUE(w.prefs->getBool("initialTipShown", false)) << c.label;
        } else {
            // A random tip, and a new random spacing of 2 or 3 games.
            const double r = w.prefs->getNumber("tip_range", 0);
            EXPECT_TRUE(r == 2 || r == 3) << c.label;
            EXPECT_FALSE(w.prefs->pendingCommit()) << c.label;
        }
    }
}

TEST(Tips, AGameOverTipFadesInAndGoesAfterTenSeconds) {
    Tips w;
    w.prefs->putValue("played_times", 2);
    Tip* tip = w.make();
    const double t0 = w.rt.now();
    tip->tryShowTip();
    w.runUntil(t0, 340);
    EXPECT_FLOAT_EQ(tip->view->alpha, 0.f);
    w.runUntil(t0, 750);
    EXPECT_FLOAT_EQ(tip->view->alpha, 1.f);
    w.runUntil(t0, 10000);
    EXPECT_FLOAT_EQ(tip->view->alpha, 1.f);
    w.runUntil(t0, 10400);
    EXPECT_FLOAT_EQ(tip->view->alpha, 0.f);
}

TEST(Tips, TheHelpCycleRunsThroughEveryTipInOrderThreeSecondsApartAndStopsWithTheView) {
    Tips w;
    Tip* tip = w.make();
    const double t0 = w.rt.now();
    tip->tryShowTip(true);
    std::vector<std::string> seen;
    // Eight rounds for seven tips, to see the wrap. After the first, each looks 20 ms before a
    // change and 10 ms after it: for i = 1 at 2980 and 3010 ms.
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            w.runUntil(t0, i * Tip::CYCLE_TIME - 20);
            EXPECT_EQ(tip->text(), seen.back()) << "a tip stays until the next one, 3000 ms later";
        }
        w.runUntil(t0, i * Tip::CYCLE_TIME + 10);
        seen.push_back(tip->text());
        // The index counts from 1: 1 for the first round, 7 for i = 6, and 1 again for i = 7.
        EXPECT_EQ(tip->lastTipIdx, i % Tip::TIP_COUNT + 1);
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], Tip::TIPS[static_cast<size_t>(i)]);
    EXPECT_EQ(seen[7], Tip::TIPS[0]) << "the eighth is the first again";
    w.runUntil(t0, 7 * Tip::CYCLE_TIME + 750);
    EXPECT_FLOAT_EQ(tip->view->alpha, 1.f) << "a help tip stays until the next replaces it";

    const size_t timersBefore = w.rt.timers().size();
    tip->destroy();
    EXPECT_LT(w.rt.timers().size(), timersBefore) << "the chain's next call is cancelled";
}

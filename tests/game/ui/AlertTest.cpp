/*
 * Opens alerts in a whole game world, taps them and checks layout, timing, reported button and
 * lifetime. AlertWorld collects what onDismiss reports and holds a weak pointer, which tells
 * whether the box still exists. Closing runs in steps the tests depend on: the button's bounce,
 * the closing movement, the report, and deletion on a later frame. The virtual clock is run to
 * points between these steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../TestSupport.h"
#include "engine/Shapes.h"
#include "game/ui/Alert.h"
#include "game/core/Screen.h"

using game::Alert;
using game::AlertEvent;

namespace {

struct AlertWorld : testing_support::GameWorld {
    // Button numbers count from 1, in the order of the titles; 0 stands for a box closed without a
    // button.
    std::vector<int> reported;
    // True only if the event still carries its alert while the view is already gone.
    bool goneWhenReported = false;
    engine::Weak<Alert> alert;

    // The pointer returned is good only until the box is deleted. Once a test has closed the box,
    // it should ask the weak pointer instead. The callback uses this world, so the world must
    // outlive the alert.
    Alert* open(std::vector<std::string> titles) {
        Alert::Opts o;
        o.text = "Do you want to exit game?";
        o.type = "alert";
        o.buttons = std::move(titles);
        o.context = &context;
        o.onDismiss = [this](const AlertEvent& e) {
            reported.push_back(e.index);
            goneWhenReported = e.target && e.target->view == nullptr;
        };
        Alert* a = Alert::show(o);
        alert = engine::weak(a);
        run(400);  // the box has risen into place
        return a;
    }
    void tapOn(const engine::DisplayObject* o) {
        engine::Bounds b = o->contentBounds();
        tap((b.xMin + b.xMax) / 2.f, (b.yMin + b.yMax) / 2.f);
    }
};

}  // namespace

// The offset from the centre is 70 * (i - (n + 1) / 2) for button i of n. With two buttons this
// gives 70 * (1 - 1.5) = -35 and 35; with three, -70, 0 and 70.
TEST(Alert, ButtonsStand70ApartCentredUnderTheMessageAndAFourthIsLeftOut) {
    struct Case {
        std::vector<std::string> titles;
        std::vector<float> offsets;  // from the panel's centre
    } cases[] = {{{"OK"}, {0.f}},
                 {{"Exit", "No"}, {-35.f, 35.f}},
                 {{"A", "B", "C"}, {-70.f, 0.f, 70.f}},
                 {{"A", "B", "C", "D"}, {-70.f, 0.f, 70.f}}};
    for (const Case& c : cases) {
        AlertWorld w;
        Alert* a = w.open(c.titles);
        ASSERT_EQ(a->buttons.size(), c.offsets.size()) << c.titles.size() << " titles";
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_FLOAT_EQ(a->buttons[i]->x - game::Screen::CENTER_X, c.offsets[i]) << "button " << i + 1;
            // Takes the number of buttons shown, not of titles given: for four titles the count
            // passed is 3.
            EXPECT_FLOAT_EQ(Alert::buttonOffset(static_cast<int>(i) + 1, static_cast<int>(c.offsets.size())),
                            c.offsets[i]);
        }
        // All on one row, 55 units above the panel's bottom edge, apart from each other.
        for (auto* b : a->buttons) EXPECT_FLOAT_EQ(b->y, a->buttons[0]->y);
        for (size_t i = 1; i < a->buttons.size(); ++i)
            EXPECT_LT(a->buttons[i - 1]->contentBounds().xMax, a->buttons[i]->contentBounds().xMin);
        a->close();
    }
}

TEST(Alert, TwoQuickPressesCloseItOnceAndReportTheFirst) {
    AlertWorld w;
    Alert* a = w.open({"Exit", "No"});
    w.tapOn(a->buttons[1]);  // "No"
    w.run(50);
    // About 50 ms after the first press its bounce is still going, so this press must change
    // nothing.
    w.tapOn(a->buttons[0]);
    // Some 550 ms have passed since the first press, short of the 320 + 350 = 670 ms needed. The
    // next 300 ms go past that.
    w.run(500);
    EXPECT_TRUE(w.reported.empty()) << "the bounce (320 ms) and the closing (350 ms) come first";
    EXPECT_TRUE(w.alert) << "still closing";
    w.run(300);
    EXPECT_EQ(w.reported, std::vector<int>{2});
    EXPECT_TRUE(w.goneWhenReported) << "onDismiss comes after the box is taken down";
    // The box is deleted a frame after its report, so the weak pointer needs this extra run to
    // become null.
    w.run(50);
    EXPECT_FALSE(w.alert);
}

TEST(Alert, TheDimmedScreenSwallowsEveryTouchBelow) {
    AlertWorld w;
    int below = 0;
    auto under = std::make_unique<engine::Rect>(game::Screen::WIDTH, game::Screen::HEIGHT);
    under->x = game::Screen::CENTER_X;
    under->y = game::Screen::CENTER_Y;
    under->touchListener = [&](engine::TouchEvent&) {
        ++below;
        return true;
    };
    // Touches and taps go to separate listeners, so both count and neither kind can slip through
    // unseen.
    under->tapListener = under->touchListener;
    // Put at the very bottom of the stage, so that anything opened later lies over it.
    w.rt.stage().insertAt(0, w.rt.stage().add(std::move(under)));
    w.open({"OK"});
    w.tap(20.f, 20.f);  // off the panel
    w.tap(game::Screen::CENTER_X, game::Screen::CENTER_Y);
    EXPECT_EQ(below, 0);
    // No button means no bounce to wait for, so 500 ms covers the 350 ms of closing.
    w.alert.get()->dismiss();
    w.run(500);
    EXPECT_EQ(w.reported, std::vector<int>{0}) << "closed from outside: no button";
    w.tap(20.f, 20.f);
    EXPECT_GT(below, 0) << "gone, it no longer stands in the way";
}

TEST(Alert, AMessageOfThreeLinesIsSetSmallerToClearTheButtonsAShortOneKeepsItsSize) {
    struct Case {
        std::string text;
        bool shrinks;
    } cases[] = {{"Do you want to exit game?", false},
                 {"You did not log in. Would you like to log in Google Play Game?", true}};
    for (const Case& c : cases) {
        AlertWorld w;
        Alert::Opts o;
        o.text = c.text;
        o.buttons = {"Later", "Login"};
        o.context = &w.context;
        Alert* a = Alert::show(o);
        w.run(400);
        ASSERT_NE(a->message, nullptr);
        engine::Bounds m = a->message->contentBounds();
        engine::Bounds b = a->buttons[0]->contentBounds();
        // Y grows downwards: the message's lower edge must lie above the buttons' upper edge.
        EXPECT_LT(m.yMax, b.yMin) << c.text;
        // A size of 20 is the normal one; only the long message may fall below it.
        EXPECT_EQ(a->message->style().size < 20.f, c.shrinks) << c.text;
        a->close();
    }
}

TEST(Alert, ABoxAnsweredJustBeforeTheGameExitsIsStillFreed) {
    // "Exit" on the exit question: the game leaves in the frame that reports it, so the frame the
    // box waited for to be deleted in never comes.
    engine::Weak<Alert> left;
    {
        AlertWorld w;
        Alert* a = w.open({"Exit", "No"});
        w.tapOn(a->buttons[0]);
        // Goes frame by frame to stop at the very frame that reports. A fixed run could go past it
        // and let the box be deleted in the usual way. The limit of 120 frames ends the loop if no
        // report comes.
        for (int i = 0; i < 120 && w.reported.empty(); ++i) w.frame();
        ASSERT_EQ(w.reported, std::vector<int>{1});
        // Copied to the outer variable so it can still be asked after the world is destroyed at
        // the end of the block.
        left = w.alert;
        EXPECT_TRUE(left) << "deleted on the next frame";
    }
    EXPECT_FALSE(left) << "the box went with the runtime that never ran its next frame";
}

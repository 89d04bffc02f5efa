/*
 * Checks when buttons call their listeners, how far their touch area reaches and what a toggle
 * shows. ButtonWorld sends touches at screen positions and runs frames on a virtual clock. A
 * release starts a bounce, and the listener hears only after it, so the tests look both during and
 * after that time.
 */
#include "game/ui/Button.h"

#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "engine/ImageSheet.h"

using namespace game;

namespace {
struct ButtonWorld : testing_support::Clocked {
    GameContext context{rt};
    std::unique_ptr<ViewGroup> root = testing_support::createIn<ViewGroup>(context);
    // Each touch gets a frame of its own, so the press is handled before the hold time starts and
    // the release before the call returns.
    void tap(float x, float y, double holdMs = 30) {
        rt.postTouch(engine::TouchPhase::Began, x, y);
        frame();
        run(holdMs);
        rt.postTouch(engine::TouchPhase::Ended, x, y);
        frame();
    }
};
}  // namespace

TEST(Button, TellsItsListenerOnceAfterTheBounceAndSwallowsPressesMeanwhile) {
    ButtonWorld w;
    int calls = 0;
    std::string id;
    Button::Opts o;
    o.parent = w.root.get();
    o.id = "btnPause";
    o.frameName = "ic_pause";
    o.touchSize = 40;
    o.onTouch = [&](engine::TouchEvent& e) {
        ++calls;
        // The way back from a touch to its button: the target is the display object, and its owner
        // is the Button.
        id = static_cast<Button*>(e.target->owner)->id;
    };
    Button* b = add<Button>(o);
    b->view->setPosition(100, 100);
    w.rt.postTouch(engine::TouchPhase::Began, 100, 100);
    w.run(200);
    EXPECT_EQ(calls, 0) << "held: nothing yet";
    w.rt.postTouch(engine::TouchPhase::Ended, 100, 100);
    w.frame();
    w.tap(100, 100);  // during the bounce: swallowed
    // Still within the bounce of the first release. The next 100 ms carry it past the end, and the
    // count of 1 shows the second tap was lost, not queued.
    w.run(250);
    EXPECT_EQ(calls, 0);
    w.run(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(id, "btnPause");
    // The touch area reaches 20 units around the icon's centre.
    w.tap(118, 118);
    w.run(400);
    EXPECT_EQ(calls, 2);
    // 25 units to the side is beyond the 20 of the touch area. The tap at (118, 118) counted
    // although it is about 25 units away diagonally, so the area is a square, not a circle.
    w.tap(125, 100);
    w.run(400);
    EXPECT_EQ(calls, 2);
}

TEST(Button, ADestroyedButtonNeverCallsBack) {
    ButtonWorld w;
    int calls = 0;
    Button::Opts o;
    o.frameName = "ic_home";
    o.onTouch = [&](engine::TouchEvent&) { ++calls; };
    auto b = testing_support::createIn<Button>(w.context, o);
    b->view->setPosition(100, 100);
    w.tap(100, 100);
    // Falls in the bounce, while the call to the listener is still due. The run below is longer
    // than a bounce, so a leftover call would show.
    b->destroy();
    w.run(500);
    EXPECT_EQ(calls, 0);
}

TEST(ButtonText, DefaultsAndToggleFlipsBeforeItsListenerHears) {
    ButtonWorld w;
    auto t = testing_support::createIn<ButtonText>(w.context);
    EXPECT_EQ(t->btnText->text(), "Lorem Ipsum");
    EXPECT_FLOAT_EQ(t->btnText->style().size, 14);

    auto sheet = engine::ImageSheet::get("asset.images.sprite");
    ButtonToggle::Opts o;
    o.frameOff = sheet->indexOf("ic_musicoff");
    o.frameOn = sheet->indexOf("ic_musicon");
    o.initialSwitchState = true;
    // Starts as true, so only a listener that ran and found the toggle already off can make it
    // false.
    bool heard = true;
    ButtonToggle* toggle = nullptr;
    // Reads toggle by reference: it is null until add returns, and the listener first runs after
    // the tap.
    o.onTouch = [&](engine::TouchEvent&) { heard = toggle->isOn(); };
    o.parent = w.root.get();
    toggle = add<ButtonToggle>(o);
    toggle->view->setPosition(200, 200);
    auto* img = static_cast<engine::Image*>(static_cast<engine::Group*>(toggle->view)->child(0));
    EXPECT_EQ(img->frameIndex(), o.frameOn);
    w.tap(200, 200);
    // The picture changes with the release itself; the listener hears of it only after the bounce.
    EXPECT_EQ(img->frameIndex(), o.frameOff);
    w.run(400);
    EXPECT_FALSE(heard);
}

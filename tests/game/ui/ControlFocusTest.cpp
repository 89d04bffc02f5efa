/*
 * Tests moving a focus ring by keys and pressing controls without a touch screen. Stage sets up
 * plain rectangles as controls, counts the presses each one gets and collects touches that no
 * control took. Keys go in through the runtime, and ControlFocus turns them into ring moves or
 * into touches, which arrive a frame later. Whether the "play" scene is on decides what the
 * gamepad's A button does.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../TestSupport.h"
#include "engine/Group.h"
#include "engine/SceneManager.h"
#include "engine/Shapes.h"
#include "game/ui/ControlFocus.h"

namespace {

// A bare stage with plain rectangles for controls: what the ring does depends only on where the
// controls are, whether they are marked focusable and what covers them.
struct Stage : testing_support::Clocked {
    engine::SceneManager scenes{rt};
    // Built from the runtime and the scenes, so it must be declared after both. The name is that
    // of the scene in which A acts as the finger.
    game::ControlFocus focus{rt, scenes, "play"};
    std::map<std::string, int> presses;
    std::vector<engine::TouchEvent> fingers;

    Stage() {
        // Makes the stage 320 by 569 units, so its centre is at (160, 284.5), the point several
        // tests rely on.
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        // Whatever no control takes: the screen itself, where the finger lands.
        rt.touch().addGlobalListener([this](engine::TouchEvent& e) {
            fingers.push_back(e);
            return true;
        });
    }
    // Makes a 60 by 40 control centred on (x, y). The stage or the given parent owns it, and the
    // pointer returned is only for looking at it. Later controls lie over earlier ones.
    engine::Rect* control(const std::string& name, float x, float y, engine::Group* parent = nullptr) {
        auto r = std::make_unique<engine::Rect>(60.f, 40.f);
        r->name = name;
        r->focusable = true;
        r->touchListener = [this, name](engine::TouchEvent& e) {
            // Counts releases only, so a press and its release make one.
            if (e.phase == engine::TouchPhase::Ended) ++presses[name];
            return true;
        };
        r->setPosition(x, y);
        return static_cast<engine::Rect*>((parent ? *parent : rt.stage()).insert(std::move(r)));
    }
    void key(const std::string& name) {
        rt.postKey(name, engine::KeyPhase::Down);
        rt.postKey(name, engine::KeyPhase::Up);
        frame();
        frame();  // the press it made arrives a frame later
    }
    std::string focused() const { return focus.focused() ? focus.focused()->name : ""; }
};

}  // namespace

TEST(ControlFocus, ArrowsMoveARingBetweenTheControlsAndEnterPressesTheOneItIsOn) {
    Stage s;
    s.control("left", 60, 500);
    s.control("middle", 160, 500);
    s.control("right", 260, 500);
    s.control("top", 160, 100);
    auto* hidden = s.control("hidden", 160, 300);
    hidden->isVisible = false;
    s.control("offscreen", 600, 300);
    EXPECT_EQ(s.focused(), "") << "no ring before a key asks for it";
    EXPECT_EQ(s.focus.controls().size(), 4u) << "neither hidden nor off-screen controls count";

    // The first arrow only brings up the ring; its direction doesn't matter. From the centre at y
    // 284.5, "top" is 184.5 units away and "middle" 215.5, so "top" gets it.
    s.key("right");
    EXPECT_EQ(s.focused(), "top") << "the first press shows the ring nearest the middle";
    struct Step {
        const char* key;
        const char* then;
    };
    for (const Step& step :
         {Step{"down", "middle"}, Step{"right", "right"}, Step{"right", "right"}, Step{"left", "middle"},
          Step{"left", "left"}, Step{"up", "top"}, Step{"up", "top"}}) {
        // With no control further that way the ring stays where it is: the second "right" and the
        // second "up" change nothing, and there is no wrapping round.
        s.key(step.key);
        EXPECT_EQ(s.focused(), step.then) << step.key;
    }
    s.key("down");
    s.key("return");
    s.key("keypad enter");
    s.key("gamepad a");  // away from play, A presses too
    // Return, the keypad's Enter and A each press once, all on the control with the ring, which
    // makes 3.
    EXPECT_EQ(s.presses, (std::map<std::string, int>{{"middle", 3}}));
    EXPECT_TRUE(s.fingers.empty());
}

TEST(ControlFocus, AControlCoveredByAModalLosesTheRingToTheModalsOwn) {
    Stage s;
    s.control("under", 160, 400);
    s.key("down");
    ASSERT_EQ(s.focused(), "under");
    // A modal: a full-screen blocker that takes every touch, with one button of its own.
    engine::Group* modal =
        static_cast<engine::Group*>(s.rt.stage().insert(std::make_unique<engine::Group>()));
    auto blocker = std::make_unique<engine::Rect>(320.f, 569.f);
    blocker->setPosition(160, 284.5f);
    blocker->touchListener = [](engine::TouchEvent&) { return true; };
    // Goes in before the "ok" button, so the button lies above the blocker and can still be
    // reached.
    modal->insert(std::move(blocker));
    s.control("ok", 160, 300, modal);
    // The ring is taken away during a frame, with no key pressed.
    s.frame();
    EXPECT_EQ(s.focused(), "") << "the ring leaves what a finger could not reach";
    // With the ring gone, an arrow again only shows it, and "ok" is the one control left within
    // reach.
    s.key("up");
    EXPECT_EQ(s.focused(), "ok");
    s.key("return");
    EXPECT_EQ(s.presses, (std::map<std::string, int>{{"ok", 1}}));
    modal->removeSelf();
    s.frame();
    // "under" can be reached again but doesn't get the ring back by itself; that takes another
    // key.
    EXPECT_EQ(s.focused(), "");
}

TEST(ControlFocus, SpaceIsTheFingerAtTheCentreWhileHeld) {
    Stage s;
    s.control("button", 160, 284.5f);  // even over a control, Space is the finger at the centre
    // Out of the ring's reach, so the press counted below can only come from a touch at the
    // centre.
    s.rt.stage().child(0)->focusable = false;
    s.rt.postKey("space", engine::KeyPhase::Down);
    s.frame();
    s.frame();
    // If this began another touch, the control could be released twice and the count would not be
    // 1.
    s.rt.postKey("space", engine::KeyPhase::Down);  // a second down while held is nothing new
    s.run(200);
    s.rt.postKey("space", engine::KeyPhase::Up);
    s.frame();
    s.frame();
    ASSERT_EQ(s.presses["button"], 1) << "the finger lands where it lands";
}

TEST(ControlFocus, DuringPlayAIsTheFingerAndEnterStillPressesTheRing) {
    Stage s;
    // An empty scene is enough: only its name matters, as it is the one given to ControlFocus.
    s.scenes.registerScene("play", [] { return std::make_unique<engine::Scene>(); });
    s.scenes.gotoScene("play");
    s.run(100);
    // Far from the centre at (160, 284.5), so the finger misses it and its touches reach the
    // global listener.
    s.control("pause", 290, 30);
    s.rt.postKey("gamepad a", engine::KeyPhase::Down);
    s.frame();
    s.frame();
    s.run(150);
    s.rt.postKey("gamepad a", engine::KeyPhase::Up);
    s.frame();
    s.frame();
    ASSERT_EQ(s.fingers.size(), 2u);
    EXPECT_EQ(s.fingers[0].phase, engine::TouchPhase::Began);
    // The made-up finger has its own touch id, by which its events can be told apart.
    EXPECT_EQ(s.fingers[0].id, game::ControlFocus::kFingerTouchId);
    EXPECT_FLOAT_EQ(s.fingers[0].x, 160.f);
    EXPECT_EQ(s.fingers[1].phase, engine::TouchPhase::Ended);
    EXPECT_GE(s.fingers[1].time - s.fingers[0].time, 150.0) << "held as long as the button was";
    EXPECT_TRUE(s.presses.empty());
    // No ring is shown yet, so this key brings it up on the only control, and Return presses that
    // one even during play.
    s.key("up");
    s.key("return");
    EXPECT_EQ(s.presses, (std::map<std::string, int>{{"pause", 1}}));
}

/*
 * Builds small display trees and asks find() where a control with a given id could be pressed.
 * Screen.add() makes a rectangle whose owner carries the id, and find() answers with a point in
 * root coordinates, or with an empty result when no pressable control matches.
 */
#include <gtest/gtest.h>

#include <memory>

#include "autoplay/ControlFinder.h"
#include "engine/Group.h"
#include "engine/Shapes.h"
#include "game/core/View.h"

using autoplay::ControlFinder::find;

namespace {
// A view that only carries an id, as the game's controls do through their display objects.
struct Control : game::View {};

struct Screen {
    // The owners outlive the display objects that point at them.
    std::vector<std::unique_ptr<Control>> owners;
    // Declared after owners because members are destroyed in reverse order: the rectangles go
    // first, while their owner pointers are still valid.
    engine::Group root;

    engine::Rect* add(engine::Group& g, const std::string& id, float x, float y, bool listens) {
        auto r = std::make_unique<engine::Rect>(40.f, 20.f);
        r->setPosition(x, y);
        if (listens) r->touchListener = [](engine::TouchEvent&) { return true; };
        owners.push_back(std::make_unique<Control>());
        owners.back()->id = id;
        r->owner = owners.back().get();
        // The group takes ownership; the returned pointer lets a test change the rectangle
        // afterwards.
        return g.add(std::move(r));
    }
};
}  // namespace

TEST(ControlFinder, FindsAShownControlByItsViewsIdAtTheCentreOfItsBounds) {
    Screen s;
    auto* panel = s.root.add(std::make_unique<engine::Group>());
    panel->setPosition(100, 200);
    s.add(*panel, "btnPlay", 10, 20, true);
    auto at = find(s.root, "btnPlay");
    ASSERT_TRUE(at);
    // The panel's 100 plus the control's own 10: the position is the middle of the rectangle, so
    // its 40 width adds nothing.
    EXPECT_NEAR(at->x, 110, 0.01);
    EXPECT_NEAR(at->y, 220, 0.01);
    EXPECT_FALSE(find(s.root, "btnHome"));
}

TEST(ControlFinder, SkipsWhatAFingerCouldNotPress) {
    // Each row after the first takes away one condition, so a failure names the check that broke.
    struct Case {
        const char* what;
        bool listens, visible, inVisibleGroup;
        bool found;
    } cases[] = {
        {"a plain control", true, true, true, true},
        {"one that takes no touches", false, true, true, false},
        {"a hidden one", true, false, true, false},
        {"one in a hidden group", true, true, false, false},
    };
    for (const Case& c : cases) {
        Screen s;
        auto* group = s.root.add(std::make_unique<engine::Group>());
        group->isVisible = c.inVisibleGroup;
        s.add(*group, "btnContinue", 50, 60, c.listens)->isVisible = c.visible;
        EXPECT_EQ(static_cast<bool>(find(s.root, "btnContinue")), c.found) << c.what;
    }
}

// Children added later lie on top, so the second button's 200 is expected, not the first one's 10.
TEST(ControlFinder, TheTopMostOfTwoControlsWithOneIdWins) {
    Screen s;
    s.add(s.root, "btnRestart", 10, 10, true);
    s.add(s.root, "btnRestart", 200, 300, true);
    auto at = find(s.root, "btnRestart");
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 200, 0.01);
}

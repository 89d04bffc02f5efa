/*
 * Checks which display objects receive a posted touch, and how bounds and points convert between
 * content space and an object's own space. The touch tests put rectangles on the runtime's stage,
 * queue touches with postTouch and read what the listeners recorded once frame() has delivered
 * them. An expectation placed before frame() would find nothing recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../TestSupport.h"
#include "engine/Shapes.h"

using namespace engine;
using testing_support::Clocked;

namespace {
// The position is the rectangle's centre, so size 40 at 50 covers 30 to 70. The group owns the
// rectangle. The listener copies name and take but only refers to log, which must therefore live
// until the last frame().
Rect* rectAt(Group& g, float x, float y, float size, std::vector<std::string>& log, const std::string& name,
             bool take) {
    Rect* r = g.add(std::make_unique<Rect>(size, size));
    r->x = x;
    r->y = y;
    r->name = name;
    r->touchListener = [&log, name, take](TouchEvent& e) {
        log.push_back(name + ":" + touchPhaseName(e.phase));
        return take;
    };
    return r;
}
}  // namespace

TEST(Touch, TopMostFirstAndAHandledTouchStopsThere) {
    Clocked c;
    std::vector<std::string> log;
    rectAt(c.rt.stage(), 50, 50, 40, log, "below", true);
    Group* g = c.rt.stage().add(std::make_unique<Group>());
    rectAt(*g, 50, 50, 20, log, "passes", false);
    rectAt(*g, 200, 200, 20, log, "elsewhere", true);
    // The point lies in "below" (30 to 70) and in "passes" (40 to 60). The group was added later,
    // so it is asked first, and its refusal lets the touch fall through.
    c.rt.postTouch(TouchPhase::Began, 52, 52);
    c.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"passes:began", "below:began"}));
}

TEST(Touch, ATouchKeepsGoingToTheObjectItBeganOn) {
    Clocked c;
    std::vector<std::string> log;
    rectAt(c.rt.stage(), 50, 50, 40, log, "a", true);
    rectAt(c.rt.stage(), 150, 50, 40, log, "b", true);
    c.rt.postTouch(TouchPhase::Began, 50, 50);
    // This point is inside "b", which spans 130 to 170, yet "a" took the began phase and keeps the
    // rest.
    c.rt.postTouch(TouchPhase::Moved, 150, 50);
    c.rt.postTouch(TouchPhase::Ended, 150, 50);
    c.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
}

TEST(Touch, HiddenObjectsAreSkippedUnlessHitTestableAndRotatedBoxesHitExactly) {
    Clocked c;
    std::vector<std::string> log;
    Rect* hidden = rectAt(c.rt.stage(), 50, 50, 40, log, "hidden", true);
    hidden->isVisible = false;
    c.rt.postTouch(TouchPhase::Began, 50, 50);
    c.frame();
    EXPECT_TRUE(log.empty());
    hidden->isHitTestable = true;
    c.rt.postTouch(TouchPhase::Began, 50, 50);
    c.frame();
    EXPECT_EQ(log.size(), 1u);

    Rect* bar = rectAt(c.rt.stage(), 200, 200, 10, log, "bar", true);
    bar->setWidth(100);
    bar->rotation = 90;  // now tall and thin
    log.clear();
    // The turned bar covers x 195 to 205 and y 150 to 250. This point hits only the unturned box,
    // the next one only the turned box.
    c.rt.postTouch(TouchPhase::Began, 240, 200);
    c.frame();
    EXPECT_TRUE(log.empty());
    c.rt.postTouch(TouchPhase::Began, 200, 240);
    c.frame();
    EXPECT_EQ(log, std::vector<std::string>{"bar:began"});
}

TEST(Touch, TapsFireOnlyWhenTheFingerStaysNearAndGlobalListenersGetTheRest) {
    Clocked c;
    int taps = 0, global = 0;
    Rect* r = c.rt.stage().add(std::make_unique<Rect>(100, 100));
    r->x = r->y = 100;
    r->tapListener = [&](TouchEvent&) { return ++taps, true; };
    c.rt.touch().addGlobalListener([&](TouchEvent&) { return ++global, true; });
    c.rt.postTouch(TouchPhase::Began, 100, 100);
    c.rt.postTouch(TouchPhase::Ended, 105, 100);
    c.rt.postTouch(TouchPhase::Began, 100, 100);
    c.rt.postTouch(TouchPhase::Ended, 140, 100);  // a drag, not a tap
    c.frame();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(global, 4);  // no object takes touches, so every phase reaches the runtime's listener
}

TEST(DisplayObject, ContentToLocalThroughScaledAnchoredGroups) {
    Clocked c;
    Group* g = c.rt.stage().add(std::make_unique<Group>());
    Rect* r = g->add(std::make_unique<Rect>(100, 50));
    r->x = 50;
    r->y = 25;
    g->anchorChildren = true;  // the group is placed by the centre of its children
    g->x = 160;
    g->y = 100;
    g->xScale = g->yScale = 2;
    // The only child's centre lands on the group's position, so x runs from 160 - 50 * 2 = 60 to
    // 160 + 50 * 2 = 260, and y starts at 100 - 25 * 2 = 50.
    Bounds b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 60, 1e-3);
    EXPECT_NEAR(b.xMax, 260, 1e-3);
    EXPECT_NEAR(b.yMin, 50, 1e-3);
    Point l = r->contentToLocal(160, 100);
    EXPECT_NEAR(l.x, 0, 1e-3);
    EXPECT_NEAR(l.y, 0, 1e-3);
    EXPECT_NEAR(g->width(), 100, 1e-3);
}

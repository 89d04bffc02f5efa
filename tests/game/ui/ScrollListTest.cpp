/*
 * Drives a scroll list with posted touches on a hand-stepped clock and checks where it comes to
 * rest. The fixture builds a strip of ten items, and its swipe posts a press, a halfway move and a
 * release at chosen times, so speed is distance over duration. The parameterised cases check the
 * chosen page at release, then the completion count just before and just after the snap ends. The
 * other tests ask for a snap directly from a position, and reload the items to see that page and
 * position survive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../TestSupport.h"
#include "engine/ScrollView.h"
#include "engine/Shapes.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/ui/ScrollList.h"

using engine::TouchPhase;
using game::ScrollList;

namespace {

// The hero strip's geometry: ten items 120 wide on a 320-wide view, the first centred.
struct Pager : testing_support::Clocked {
    game::GameContext context{rt};
    std::unique_ptr<ScrollList> list;
    int completions = 0;
    // Test time in milliseconds; step and swipe move it forward as they run frames.
    double t = 0.0;

    explicit Pager(int page = 1) {
        ScrollList::Opts o;
        o.top = 100.f;
        o.left = 0.f;
        o.pageWidth = 320.f;
        o.pageHeight = 120.f;
        o.itemCount = 10;
        o.itemWidth = 120.f;
        o.startX = 160.f;
        // Ten items plus one view width: 1200 + 320 = 1520.
        o.scrollWidth = 120.f * 10 + 320.f;
        o.page = page;
        o.params.time = 200.0;
        o.context = &context;
        o.itemCreator = [](int) -> std::unique_ptr<game::BaseView> {
            std::unique_ptr<game::ViewGroup> item = game::create<game::ViewGroup>();
            game::Props p;
            p.w = 100.f;
            p.h = 100.f;
            game::Display::newRect(item->group(), 0, 50, p);
            return item;
        };
        o.onScrollComplete = [this] { ++completions; };
        list = game::create<ScrollList>(o);
        step(50);
    }
    ~Pager() {
        // This body runs before the members are destroyed, so the list goes while its context
        // still exists.
        if (list) list->destroy();
    }
    // Frames at exact times, so a swipe's speed is what the case says.
    void step(double ms) {
        // Whole frames run first, then a shorter one lands exactly on the target. The 1e-9 slack
        // keeps rounding from turning the last whole frame into two.
        double until = t + ms;
        while (t + frameMs <= until + 1e-9) at(t += frameMs);
        if (t < until) at(t = until);
    }
    // A finger from x0 to x0 − dx (left for positive dx) in durationMs, released there.
    void swipe(float x0, float dx, double durationMs) {
        rt.postTouch(TouchPhase::Began, x0, 150.f);
        // Gives the press a frame of its own before the move is posted; the duration is counted
        // from after it.
        step(0.001);
        double t0 = t;
        rt.postTouch(TouchPhase::Moved, x0 - dx / 2.f, 150.f);
        step(durationMs / 2.0);
        rt.postTouch(TouchPhase::Ended, x0 - dx, 150.f);
        // One frame jumps straight to the end: a 240 ms swipe is 120 ms of stepped frames and then
        // a single gap of 120 ms.
        at(t = t0 + durationMs);
    }
    float contentX() const { return list->scrollView->contentX(); }
};

struct SnapCase {
    const char* name;
    int startPage;
    float dx;         // finger travel to the left (negative: to the right)
    double duration;  // ms
    int page;
    double snapTime;  // ms
};

class ScrollListSnap : public ::testing::TestWithParam<SnapCase> {};

}  // namespace

TEST_P(ScrollListSnap, ComesToRestOnThePageThatTheSwipeChooses) {
    const SnapCase& c = GetParam();
    Pager p(c.startPage);
    ASSERT_FLOAT_EQ(p.contentX(), p.list->pageX(c.startPage));
    p.swipe(200.f, c.dx, c.duration);
    EXPECT_EQ(p.list->currentPage, c.page);
    // Stops 30 ms short of the end, and the next step goes 20 ms past it: for a 200 ms snap, the
    // checks fall at 170 and 220 ms.
    p.step(c.snapTime - 30.0);
    EXPECT_EQ(p.completions, 1) << "the reload when built; the snap takes its time";
    p.step(50.0);
    EXPECT_EQ(p.completions, 2) << "then the snap";
    EXPECT_FLOAT_EQ(p.contentX(), p.list->pageX(c.page));
}

// In the slow drags the nearest item wins: 70 is more than half of a 120-wide item and 50 is less.
// The last case moves at 1 unit per ms, ⌊300 ÷ 120⌋ = 2 pages on from 9, held at 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollListSnap,
    ::testing::Values(
        // 120 units in 240 ms: 0.5 units per ms, one page on (⌊0.5 × 300 ÷ 120⌋ = 1).
        SnapCase{"FlingLeftOnePageOn", 1, 120.f, 240.0, 2, ScrollList::FLING_TIME},
        // The same to the right: ⌊−1.25⌋ = −2 pages, held at page 1.
        SnapCase{"FlingRightTwoBackHeldAtTheFirst", 2, -120.f, 240.0, 1, ScrollList::FLING_TIME},
        SnapCase{"SlowDrag70PastPage3GoesOn", 3, 70.f, 1000.0, 4, 200.0},
        SnapCase{"SlowDrag50PastPage3GoesBack", 3, 50.f, 1000.0, 3, 200.0},
        SnapCase{"RightOnTheFirstPageStays", 1, -150.f, 200.0, 1, ScrollList::FLING_TIME},
        SnapCase{"LeftOnTheLastPageStays", 10, 150.f, 200.0, 10, ScrollList::FLING_TIME},
        SnapCase{"FlingPastTheLastPageStopsThere", 9, 240.f, 240.0, 10, ScrollList::FLING_TIME}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST(ScrollList, ASnapFromAPositionPicksTheNearestItemAndHoldsTheEnds) {
    Pager p(3);
    // Page 3 rests at -240 and page 4 at -360, so the midpoint is -300: one unit beyond it picks
    // 4, while the exact midpoint stays on 3. The last two positions lie outside the strip's ends.
    struct Case {
        float x;
        int page;
    } cases[] = {{-240.f - 61.f, 4}, {-240.f - 60.f, 3}, {-240.f - 59.f, 3}, {30.f, 1}, {-1150.f, 10}};
    for (const Case& c : cases) EXPECT_EQ(p.list->snapFor(0.1f, c.x).page, c.page) << c.x;
    EXPECT_DOUBLE_EQ(p.list->snapFor(0.1f, -300.f).time, 200.0);
}

TEST(ScrollList, ReloadRebuildsEveryItemAndKeepsTheSamePageInPlace) {
    Pager p(1);
    p.swipe(250.f, 70.f, 50.0);  // a fling of 1.4: ⌊1.4 × 300 ÷ 120⌋ = 3 pages on
    p.step(600);
    ASSERT_EQ(p.list->currentPage, 4);
    // Kept only to compare addresses; the reload replaces the item, so it must not be dereferenced
    // afterwards.
    game::BaseView* before = p.list->getItemAt(4);
    p.list->reload();
    p.step(50);
    EXPECT_NE(p.list->getItemAt(4), before) << "a new item";
    EXPECT_FLOAT_EQ(p.contentX(), p.list->pageX(4));
    EXPECT_EQ(p.list->currentPage, 4);
    engine::Point centre = p.list->getItemAt(4)->view->localToContent(0, 0);
    EXPECT_NEAR(centre.x, 160.f, 0.01f) << "item 4 stands on the centre line";
    // Items are numbered from 1 to 10, so the numbers on either side give null.
    EXPECT_EQ(p.list->getItemAt(0), nullptr);
    EXPECT_EQ(p.list->getItemAt(11), nullptr);
    EXPECT_NE(p.list->getItemAt(10), nullptr);
}

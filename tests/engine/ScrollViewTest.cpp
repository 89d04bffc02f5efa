/*
 * Drives a scroll view with posted touches and stepped frames, and checks where its content
 * stands, what it clips and which taps reach its children. A recording canvas copies the clip in
 * force at each draw call, while a shared fixture builds one view with one marker in it and sends
 * each touch in a frame of its own. Content moves left as its x goes negative, so a marker's place
 * on screen is the view's x plus the content's x plus its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../AllocationCounter.h"
#include "../TestSupport.h"
#include "TestCanvas.h"
#include "engine/ScrollView.h"
#include "engine/Shapes.h"

using engine::Bounds;
using engine::ScrollView;
using engine::TouchPhase;
using testing_support::Clocked;

namespace {

// Writes down the clip in force at every draw call.
struct RecordingCanvas : testing_support::TestCanvas {
    // When clipped is false, clip is just a default Bounds, so check clipped first.
    struct Draw {
        bool clipped;
        Bounds clip;
        float x;  // the first vertex
    };
    std::vector<Draw> draws;
    // The pointers are kept as they came and may outlive what they point to; compare them with
    // null but don't read through them.
    std::vector<const Bounds*> applied;
    void drawTriangles(const engine::Texture*, const engine::Vertex* v, int, const int*, int,
                       engine::BlendMode) override {
        // The clip is copied by value because later pushes and pops change what clip() reports.
        // Reading v[0] needs a draw with at least one vertex.
        const Bounds* c = clip();
        draws.push_back({c != nullptr, c ? *c : Bounds{}, v[0].x});
    }

protected:
    void applyClip(const Bounds* rect) override { applied.push_back(rect); }
};

// A 100 × 50 view at (20, 30) with 400 units of content and a 10-wide marker rectangle at
// content x = 150 (outside the view until scrolled).
struct Strip : Clocked {
    // Both pointers only observe: the stage owns the view and the view's content group owns the
    // marker.
    ScrollView* view = nullptr;
    engine::Rect* marker = nullptr;
    int taps = 0;
    std::vector<TouchPhase> heard;

    Strip() {
        auto sv = std::make_unique<ScrollView>(100.f, 50.f);
        view = rt.stage().add(std::move(sv));
        view->setPosition(20.f, 30.f);
        view->setScrollWidth(400.f);
        auto m = std::make_unique<engine::Rect>(10.f, 10.f);
        m->x = 150.f;
        m->y = 25.f;
        marker = view->content().add(std::move(m));
        marker->tapListener = [this](engine::TouchEvent&) {
            ++taps;
            return true;
        };
        view->scrollListener = [this](engine::TouchEvent& e) { heard.push_back(e.phase); };
        frame();
    }
    // The default y of 55 is the marker's height on screen, 30 + 25. One frame follows each touch,
    // so moves 10 apart mean a speed of 10 units a frame.
    void post(TouchPhase p, float x, float y = 55.f) {
        rt.postTouch(p, x, y);
        frame();
    }
};

}  // namespace

TEST(ScrollView, CanvasClipsNestIntersectAndLiftWhenTheLastGoes) {
    RecordingCanvas c;
    Bounds outer;
    outer.add({0, 0});
    outer.add({100, 100});
    Bounds inner;
    inner.add({50, 50});
    inner.add({200, 200});
    Bounds apart;
    apart.add({300, 300});
    apart.add({400, 400});
    EXPECT_TRUE(c.pushClip(outer));
    // Spanning 50 to 200 inside 0 to 100, this leaves 50 to 100 in force.
    EXPECT_TRUE(c.pushClip(inner));
    ASSERT_NE(c.clip(), nullptr);
    EXPECT_FLOAT_EQ(c.clip()->xMin, 50);
    EXPECT_FLOAT_EQ(c.clip()->xMax, 100);
    EXPECT_FALSE(c.pushClip(apart)) << "nothing of it lies inside the clip in force";
    // The push that returned false still counts, so three pushes take three pops. After two of
    // them the outer clip is back.
    c.popClip();
    c.popClip();
    EXPECT_FLOAT_EQ(c.clip()->xMax, 100);
    c.popClip();
    EXPECT_EQ(c.clip(), nullptr);
    ASSERT_FALSE(c.applied.empty());
    EXPECT_EQ(c.applied.back(), nullptr) << "the backend hears that clipping is lifted";
}

TEST(ScrollView, DrawsItsContentInsideItsBoxOnly) {
    Strip s;
    s.view->setBackgroundColor(engine::Color{1, 1, 1, 0.5f});
    RecordingCanvas c;
    s.rt.stage().draw(c, engine::Affine{}, 1.f, engine::Color{});
    ASSERT_GE(c.draws.size(), 2u) << "background and marker";
    for (const auto& d : c.draws) {
        ASSERT_TRUE(d.clipped);
        EXPECT_FLOAT_EQ(d.clip.xMin, 20);
        EXPECT_FLOAT_EQ(d.clip.yMin, 30);
        EXPECT_FLOAT_EQ(d.clip.xMax, 120);
        EXPECT_FLOAT_EQ(d.clip.yMax, 80);
    }
    EXPECT_EQ(c.clip(), nullptr) << "the view pops what it pushed";
}

TEST(ScrollView, ContentOutsideTheBoxTakesNoTapsUntilScrolledIn) {
    Strip s;
    // The marker stands at x = 20 + 150 on screen, right of the box (20 to 120).
    s.post(TouchPhase::Began, 170.f);
    s.post(TouchPhase::Ended, 170.f);
    EXPECT_EQ(s.taps, 0);
    // This brings the marker to 20 - 100 + 150 = 70 on screen, inside the box.
    s.view->setContentX(-100.f);
    s.post(TouchPhase::Began, 70.f);
    s.post(TouchPhase::Ended, 70.f);
    EXPECT_EQ(s.taps, 1);
}

TEST(ScrollView, FollowsTheFingerAndGivesHalfOfItPastTheEnds) {
    Strip s;
    s.post(TouchPhase::Began, 100.f);
    s.post(TouchPhase::Moved, 60.f);
    EXPECT_FLOAT_EQ(s.view->contentX(), -40.f);
    s.post(TouchPhase::Moved, 120.f);  // 20 past the start of the content
    // From 100 to 120 the finger has gone 20 right, which would put the content at 20; past the
    // start only half counts, giving 10.
    EXPECT_FLOAT_EQ(s.view->contentX(), 10.f);
    s.post(TouchPhase::Ended, 120.f);
    EXPECT_EQ(s.heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                TouchPhase::Ended}));
    s.run(ScrollView::SPRING_BACK_TIME + 50);
    EXPECT_FLOAT_EQ(s.view->contentX(), 0.f) << "released past the end, it springs back";
    EXPECT_FALSE(s.view->scrolling());
}

TEST(ScrollView, ReleasedWhileMovingItCoastsOnAndSlowsToAStop) {
    Strip s;
    s.post(TouchPhase::Began, 110.f);
    for (float x = 100.f; x >= 60.f; x -= 10.f) s.post(TouchPhase::Moved, x);
    s.post(TouchPhase::Ended, 50.f);
    float released = s.view->contentX();
    EXPECT_LT(s.view->velocity(), -0.3f) << "10 units a frame to the left";
    EXPECT_TRUE(s.view->scrolling());
    s.run(200);
    float later = s.view->contentX();
    // The bound is loose on purpose of slowing: it asks only that the content went on well beyond
    // the point of release.
    EXPECT_LT(later, released - 20.f);
    s.run(3000);
    EXPECT_FALSE(s.view->scrolling());
    EXPECT_GE(s.view->contentX(), s.view->minContentX());
}

TEST(ScrollView, AFingerThatRestsBeforeLiftingThrowsNothing) {
    Strip s;
    s.post(TouchPhase::Began, 110.f);
    for (float x = 100.f; x >= 60.f; x -= 10.f) s.post(TouchPhase::Moved, x);
    s.run(ScrollView::FINGER_REST_TIME + 50);
    // Lifting at the x of the last move adds no travel, so the content stays at 60 - 110 = -50.
    s.post(TouchPhase::Ended, 60.f);
    EXPECT_FALSE(s.view->scrolling());
    EXPECT_FLOAT_EQ(s.view->contentX(), -50.f);
}

TEST(ScrollView, ScrollToAnimatesThereAndANewDragCancelsIt) {
    Strip s;
    int done = 0;
    s.view->scrollToPosition(-200.f, 300, [&] { ++done; });
    s.run(150);
    // Halfway through the 300 the test asks only for a place between the ends, so it doesn't
    // depend on the easing curve.
    EXPECT_LT(s.view->contentX(), -50.f);
    EXPECT_GT(s.view->contentX(), -200.f);
    s.run(200);
    EXPECT_FLOAT_EQ(s.view->contentX(), -200.f);
    EXPECT_EQ(done, 1);

    s.view->scrollToPosition(0.f, 300, [&] { ++done; });
    s.run(50);
    s.post(TouchPhase::Began, 100.f);
    float held = s.view->contentX();
    // Longer than the cancelled scroll had left, so a scroll still running would have moved the
    // content and raised done to 2.
    s.run(400);
    EXPECT_FLOAT_EQ(s.view->contentX(), held) << "the finger holds the content";
    EXPECT_EQ(done, 1) << "a cancelled scroll does not report completion";
}

TEST(ScrollView, AScrollFromTheListenerAtTheEndOfADragReplacesTheCoasting) {
    Strip s;
    // This takes the place of the fixture's recording listener. It starts the scroll while the
    // release is being handled, so coasting set up by the same release must not override it; the
    // long run afterwards would show any leftover drift from -100.
    s.view->scrollListener = [&](engine::TouchEvent& e) {
        if (e.phase == TouchPhase::Ended) s.view->scrollToPosition(-100.f, 100);
    };
    s.post(TouchPhase::Began, 110.f);
    for (float x = 100.f; x >= 60.f; x -= 10.f) s.post(TouchPhase::Moved, x);
    s.post(TouchPhase::Ended, 50.f);
    s.run(1000);
    EXPECT_FLOAT_EQ(s.view->contentX(), -100.f);
}

TEST(ScrollView, DrawingClippedAndCoastingAllocateNothingOnceWarm) {
    Strip s;
    RecordingCanvas c;
    // Room is reserved up front because the canvas's own records would otherwise grow while
    // allocations are counted.
    c.draws.reserve(4096);
    c.applied.reserve(4096);
    s.post(TouchPhase::Began, 110.f);
    for (float x = 100.f; x >= 60.f; x -= 10.f) s.post(TouchPhase::Moved, x);
    s.post(TouchPhase::Ended, 50.f);
    ASSERT_TRUE(s.view->scrolling());
    // These frames run before counting starts, so allocations made only on first use are left out.
    for (int i = 0; i < 3; ++i) {
        s.frame();
        s.rt.stage().draw(c, engine::Affine{}, 1.f, engine::Color{});
    }
    alloc_counter::arm();
    for (int i = 0; i < 30; ++i) {
        s.frame();
        s.rt.stage().draw(c, engine::Affine{}, 1.f, engine::Color{});
    }
    EXPECT_EQ(alloc_counter::disarm(), 0u);
    EXPECT_TRUE(c.draws.back().clipped);
}

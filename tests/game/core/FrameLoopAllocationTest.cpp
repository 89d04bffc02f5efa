#include <gtest/gtest.h>

#include "../../AllocationCounter.h"
#include "../../TestSupport.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "game/core/Display.h"
#include "game/core/FPSManager.h"

using namespace game;

namespace {
// A world object that moves with the world, as rocks and trees do.
class Mover : public View {
public:
    void onCreate(const Options&) override { view = Display::newRect(nullptr, 0, 0, Props{}); }
    void onUpdate(float dt) override { view->translate(finalSpeed * dt, 0); }
};

// The owner of a tree walks it from the frame ticker.
class Walker : public FrameListener {
public:
    ViewGroup* root = nullptr;
    void onEnterFrame(const engine::FrameEvent&, float dt) override {
        root->updateSpeed(-120.f);
        root->update(dt);
    }
};
}  // namespace

TEST(FrameLoop, ASteadyFrameWithA400ViewTreeAllocatesNothing) {
    testing_support::Clocked c;
    FPSManager fps(c.rt);
    fps.init();
    auto root = create<ViewGroup>();
    // 20 groups of 19 movers: 400 views with the groups and the root.
    for (int g = 0; g < 20; ++g) {
        Options go;
        go.parent = root.get();
        ViewGroup* grp = add<ViewGroup>(go);
        for (int i = 0; i < 19; ++i) {
            Options mo;
            mo.parent = grp;
            add<Mover>(mo);
        }
    }
    Walker w;
    w.root = root.get();
    fps.registerListener(&w);
    for (int i = 0; i < 10; ++i) c.frame();  // warm up
    float before = static_cast<Mover*>(static_cast<ViewGroup*>(root->childAt(1))->childAt(1))->view->x;
    // The counter itself sees allocations (so a zero below means something).
    alloc_counter::arm();
    int* volatile probe = new int(1);
    delete probe;
    ASSERT_EQ(alloc_counter::disarm(), 1u);
    alloc_counter::arm();
    for (int i = 0; i < 120; ++i) c.frame();
    size_t allocations = alloc_counter::disarm();
    EXPECT_EQ(allocations, 0u);
    float after = static_cast<Mover*>(static_cast<ViewGroup*>(root->childAt(1))->childAt(1))->view->x;
    EXPECT_NEAR(after - before, -120.f * 2, 0.5f);  // two seconds at 120 units a second
}

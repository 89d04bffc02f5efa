/*
 * Checks the frame times that FPSManager gives its listeners, using a virtual clock and a listener
 * that records each dt in seconds. The expected dt is a running average: the time since the window
 * began divided by the frames in it so far, with a new window after 120 frames.
 */
#include "game/core/FPSManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../TestSupport.h"

using game::FPSManager;

namespace {
struct Rec : game::FrameListener {
    std::vector<float> dts;
    void onEnterFrame(const engine::FrameEvent&, float dt) override { dts.push_back(dt); }
};
}  // namespace

TEST(FPSManager, EvenFramesGiveOneSixtiethAcrossWindowRestarts) {
    testing_support::Clocked c;
    FPSManager m(c.rt);
    m.init();
    Rec r;
    m.registerListener(&r);
    // Crosses two restarts, after frames 120 and 240.
    for (int i = 0; i < 300; ++i) c.frame();
    ASSERT_EQ(r.dts.size(), 300u);
    for (float dt : r.dts) EXPECT_NEAR(dt, 1 / 60.f, 1e-6);
}

TEST(FPSManager, ASlowFrameIsSpreadOverTheWindowUntilItRestarts) {
    testing_support::Clocked c;
    FPSManager m(c.rt);
    m.init();
    Rec r;
    m.registerListener(&r);
    const double f = 1000.0 / 60;
    double t = 0;
    for (int i = 0; i < 10; ++i) c.at(t += f);   // frames 1..10 of the window
    c.at(t += 100);                               // frame 11 is slow
    for (int i = 0; i < 109; ++i) c.at(t += f);  // to the end of the window (frame 120)
    c.at(t += f);                                 // first frame of the next window
    // The slow frame adds 83.3 ms. Frame 11 gets 266.7 / 11 = 24.2 ms, frame 120 gets 2083.3 / 120
    // = 17.4 ms, and frame 121 is back to 16.7 ms.
    double extra = 100 - f;
    EXPECT_NEAR(r.dts[10], (11 * f + extra) / 11 / 1000, 1e-6);
    EXPECT_NEAR(r.dts[50], (51 * f + extra) / 51 / 1000, 1e-6);
    EXPECT_NEAR(r.dts[119], (120 * f + extra) / 120 / 1000, 1e-6);
    EXPECT_NEAR(r.dts[120], f / 1000, 1e-6);
}

TEST(FPSManager, FirstFrameAfterResetGetsTheTimeSinceReset) {
    testing_support::Clocked c;
    FPSManager m(c.rt);
    m.init();
    Rec r;
    m.registerListener(&r);
    c.at(500);
    c.at(1000);
    // Starts a new window, so the two 500 ms frames don't weigh on the next average.
    m.reset();  // at 1000
    c.at(1040);
    EXPECT_NEAR(r.dts.back(), 0.040, 1e-6);
}

TEST(FPSManager, RegistrationIsByIdentityAndRemovalDuringDispatchTakesEffectAtOnce) {
    testing_support::Clocked c;
    FPSManager m(c.rt);
    m.init();
    Rec a;
    m.registerListener(&a);
    m.registerListener(&a);
    // One removal undoes both registrations, since the second added nothing.
    m.unregisterListener(&a);
    c.frame();
    EXPECT_TRUE(a.dts.empty());

    Rec victim;
    game::FunctionFrameListener killer([&](const engine::FrameEvent&, float) { m.unregisterListener(&victim); });
    // Registered before victim, so it runs first and removes a listener whose turn in the same
    // dispatch is still to come.
    m.registerListener(&killer);
    m.registerListener(&victim);
    c.frame();
    EXPECT_TRUE(victim.dts.empty());
    m.stop();
    m.registerListener(&a);
    c.frame();
    EXPECT_TRUE(a.dts.empty());  // stopped: no frames, but listeners stay registered
    EXPECT_TRUE(m.isRegistered(&a));
}

#include <gtest/gtest.h>

#include <vector>

#include "../AllocationCounter.h"
#include "../TestSupport.h"
#include "engine/Shapes.h"

using namespace engine;
using testing_support::Clocked;

TEST(Timers, OnceRepeatedForeverAndCancel) {
    Clocked c;
    std::vector<int> once, thrice, forever;
    // The last argument is the number of calls, with 0 for no limit, and the callback receives its
    // call number counted from 1.
    c.rt.performWithDelay(100, [&](int n) { once.push_back(n); }, 1);
    c.rt.performWithDelay(50, [&](int n) { thrice.push_back(n); }, 3);
    TimerId f = c.rt.performWithDelay(100, [&](int n) { forever.push_back(n); }, 0);
    c.run(80);
    EXPECT_TRUE(once.empty());
    c.run(1000);
    EXPECT_EQ(once, std::vector<int>{1});
    EXPECT_EQ(thrice, (std::vector<int>{1, 2, 3}));
    // About ten calls fall due in 1080 ms; asking for nine allows for the clock moving in whole
    // frames.
    EXPECT_GE(forever.size(), 9u);
    size_t before = forever.size();
    c.rt.cancelTimer(f);
    c.run(500);
    EXPECT_EQ(forever.size(), before);
    // The two timers that ran out have left the list as well, not just the cancelled one.
    EXPECT_EQ(c.rt.timers().size(), 0u);
}

TEST(Timers, CallbackMayStartAndCancelTimers) {
    Clocked c;
    int inner = 0, victim = 0;
    TimerId v = c.rt.performWithDelay(200, [&]() { ++victim; });
    c.rt.performWithDelay(100, [&]() {
        // Cancels a timer that is due 100 ms later, from inside another timer's callback.
        c.rt.cancelTimer(v);
        // Adds a timer while timers are being run; it has to fire once and must not disturb the
        // one that started it.
        c.rt.performWithDelay(0, [&]() { ++inner; });
    });
    c.run(400);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(victim, 0);
}

TEST(Tweens, ToFromDeltaDelayAndCompletion) {
    Clocked c;
    Rect* r = c.rt.stage().add(std::make_unique<Rect>(10, 10));
    r->x = 0;
    bool done = false;
    TweenParams p;
    p.time = 100;
    p.delay = 50;
    // The tween runs from 50 to 150, so time 100 is its middle and x is 50 there.
    p.set(Prop::X, 100);
    p.onComplete = [&] { done = true; };
    c.rt.tweenTo(r, p);
    c.at(50);
    EXPECT_FLOAT_EQ(r->x, 0);  // still waiting out its delay
    c.at(100);
    EXPECT_NEAR(r->x, 50, 1e-3);
    c.at(150);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_TRUE(done);

    // from: jumps to the given value at once and comes back.
    r->alpha = 0.8f;
    TweenParams f;
    f.time = 100;
    f.set(Prop::Alpha, 0);
    // Starts at time 150 and is over by 250. The value it returns to is the alpha of 0.8 set just
    // before, so that line has to come first.
    c.rt.tweenFrom(r, f);
    EXPECT_FLOAT_EQ(r->alpha, 0);
    c.at(300);
    EXPECT_FLOAT_EQ(r->alpha, 0.8f);

    // delta: the values are added to the present ones when the tween starts.
    r->xScale = 1;
    TweenParams d;
    d.time = 80;
    d.delta = true;
    // Added to the scale of 1, this gives 0.93, where an absolute target would give -0.07.
    d.set(Prop::XScale, -0.07f);
    c.rt.tweenTo(r, d);
    c.at(400);
    EXPECT_FLOAT_EQ(r->xScale, 0.93f);
}

TEST(Tweens, CancelAndDeletedTargetsEndWithoutCompletion) {
    Clocked c;
    Rect* a = c.rt.stage().add(std::make_unique<Rect>(10, 10));
    Rect* b = c.rt.stage().add(std::make_unique<Rect>(10, 10));
    int completions = 0;
    TweenParams p;
    p.time = 100;
    p.set(Prop::Y, 10);
    p.onComplete = [&] { ++completions; };
    c.rt.tweenTo(a, p);
    // Both tweens share the counter through their copied callback, so a completion of either would
    // show.
    c.rt.tweenTo(b, p);
    c.run(30);
    c.rt.tweens().cancel(a);
    // The target goes away in the middle of its tween; b is not used again after this.
    b->removeSelf();
    c.run(200);
    EXPECT_EQ(completions, 0);
    // The cancelled tween leaves its target where it had got to and does not jump to the end
    // value.
    EXPECT_LT(a->y, 10.f);
    EXPECT_EQ(c.rt.tweens().size(), 0u);
}

// Tweens end in most frames and the list keeps them until a sweep: through it all, of two
// tweens of one property the later started is applied last, the list never grows past its room,
// and what an ended or cancelled tween's calls hold is let go at the next advance.
TEST(Tweens, EndedTweensLeaveWithoutReorderingOrKeepingWhatTheirCallsHold) {
    Clocked c;
    Tweens tw;
    Rect* a = c.rt.stage().add(std::make_unique<Rect>(10, 10));
    std::vector<Rect*> dots;
    for (int i = 0; i < 600; ++i) dots.push_back(c.rt.stage().add(std::make_unique<Rect>(1, 1)));
    auto held = std::make_shared<int>(0);
    TweenParams first;
    first.time = 100000;
    first.set(Prop::Y, 1000);
    tw.to(0, a, first);
    TweenParams cancelled;
    cancelled.time = 100000;
    cancelled.set(Prop::Alpha, 0);
    cancelled.onComplete = [held] { ++*held; };
    TweenId gone = tw.to(0, a, std::move(cancelled));
    TweenParams finishing;
    finishing.time = 10;
    finishing.set(Prop::X, 5);
    finishing.onComplete = [held] { ++*held; };
    tw.to(0, a, std::move(finishing));
    TweenParams second;
    second.time = 100000;
    second.set(Prop::Y, -1000);
    size_t dot = 0;
    // The second starts from where the first has taken y when it begins.
    const float firstAt80 = Easing::linear(80.f, 0.f, 1000.f, 100000.f);
    for (int frame = 1; frame <= 2000; ++frame) {
        const double now = frame * 16.0;
        // Short tweens started outside the advance, a dozen ending a frame, 450 running at most
        // (the room is 512): the list grows on sweeps alone.
        for (int k = 0; k < 20 && tw.size() < 450; ++k) {
            TweenParams p;
            p.time = 200 + 100 * (dot % 7);
            p.set(Prop::XScale, 0.5f);
            tw.to(now, dots[dot++ % dots.size()], p);
        }
        if (frame == 10) alloc_counter::arm();
        if (frame == 5) {
            tw.cancel(gone);
            tw.to(now, a, second);
        }
        tw.advance(now);
        if (frame == 5) {
            EXPECT_EQ(held.use_count(), 1) << "both calls let go by the advance they ended in";
        }
        if (frame >= 5) {
            // The second started last: its value is the one left on the object.
            const float secondY = Easing::linear(static_cast<float>(now - 80.0), firstAt80, -1000.f - firstAt80, 100000.f);
            if (a->y != secondY) {
                alloc_counter::disarm();
                FAIL() << "frame " << frame << ": y " << a->y << ", the second tween's " << secondY;
            }
        }
    }
    EXPECT_EQ(alloc_counter::disarm(), 0u) << "the list grew";
    EXPECT_EQ(*held, 1) << "the finished one completed, the cancelled one did not";
    EXPECT_EQ(tw.countFor(a), 2);
    EXPECT_GE(tw.size(), 400u);
}

TEST(Runtime, SuspendHoldsClockTimersAndFrames) {
    Clocked c;
    int fired = 0, frames = 0;
    std::vector<std::string> lifecycle;
    c.rt.addFrameListener([&](const FrameEvent&) { ++frames; });
    c.rt.addSystemListener([&](const SystemEvent& e) { lifecycle.push_back(systemEventName(e.type)); });
    c.rt.performWithDelay(100, [&] { ++fired; });
    c.run(50);
    c.rt.suspend();
    int framesAtSuspend = frames;
    double t = c.rt.now();
    // The driver's time goes on for almost 1.6 seconds, yet the runtime's own clock must stay at
    // t.
    for (int i = 0; i < 100; ++i) c.rt.frame(t + i * 16.0);  // the driver keeps calling
    EXPECT_EQ(frames, framesAtSuspend);
    EXPECT_EQ(c.rt.now(), t);
    EXPECT_EQ(fired, 0);
    c.rt.resume();
    // 50 ms before the pause and 60 ms after it make 110, enough for the 100 ms timer; the time
    // spent suspended does not count.
    c.rt.frame(t + 60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
}

TEST(Runtime, AKeyGoesToTheNewestListenerFirstAndStopsWhereItIsTaken) {
    Clocked c;
    std::vector<std::string> heard;
    bool topTakes = true;
    c.rt.addKeyListener([&](const KeyEvent&) {
        heard.push_back("bottom");
        return true;
    });
    c.rt.addKeyListener([&](const KeyEvent&) {
        heard.push_back("top");
        return topTakes;
    });
    c.rt.postKey("back", engine::KeyPhase::Up);
    c.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"top"}));
    topTakes = false;
    heard.clear();
    c.rt.postKey("back", engine::KeyPhase::Up);
    c.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "bottom"})) << "a key the top lets go goes on down";
    EXPECT_FALSE(c.rt.exitRequested());
}

TEST(Runtime, UnhandledBackKeyClosesTheAppAndHandledDoesNot) {
    Clocked c;
    bool take = true;
    c.rt.addKeyListener([&](const KeyEvent& e) { return take && e.keyName == "back"; });
    c.rt.postKey("back", engine::KeyPhase::Down);
    c.rt.postKey("back", engine::KeyPhase::Up);
    c.frame();
    EXPECT_FALSE(c.rt.exitRequested());
    take = false;
    c.rt.postKey("volumeUp", engine::KeyPhase::Up);
    c.frame();
    EXPECT_FALSE(c.rt.exitRequested());
    c.rt.postKey("back", engine::KeyPhase::Up);
    c.frame();
    EXPECT_TRUE(c.rt.exitRequested());
}

// Key phases are written as "down" and "up" in traces and replays; nothing else reads back.
TEST(KeyPhase, NamesReadBackAndNothingElseDoes) {
    for (KeyPhase p : {KeyPhase::Down, KeyPhase::Up}) {
        KeyPhase back = p == KeyPhase::Down ? KeyPhase::Up : KeyPhase::Down;
        ASSERT_TRUE(parseKeyPhase(keyPhaseName(p), back)) << keyPhaseName(p);
        EXPECT_EQ(back, p);
    }
    EXPECT_STREQ(keyPhaseName(KeyPhase::Down), "down");
    EXPECT_STREQ(keyPhaseName(KeyPhase::Up), "up");
    for (const char* bad : {"", "Up", "pressed", "up "}) {
        KeyPhase out = KeyPhase::Down;
        EXPECT_FALSE(parseKeyPhase(bad, out)) << '"' << bad << '"';
        EXPECT_EQ(out, KeyPhase::Down) << "a bad name leaves the phase alone";
    }
}

// Without a runtime the game's code stops with a message naming the fix, in every build
// type, rather than reading through a null pointer; a runtime that goes hands back to the
// one before it.
TEST(Runtime, ReachingNoRuntimeStopsWithTheFix) {
    // In this style the child process runs the test binary afresh instead of going on from a fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    ASSERT_FALSE(Runtime::exists());
    EXPECT_DEATH(Runtime::current(), "no engine::Runtime is alive: make one");
    {
        Runtime outer;
        {
            // The newest runtime becomes the current one, and the end of this block destroys it
            // before outer.
            Runtime inner;
            EXPECT_EQ(&Runtime::current(), &inner);
        }
        EXPECT_EQ(&Runtime::current(), &outer);
    }
    EXPECT_FALSE(Runtime::exists());
}

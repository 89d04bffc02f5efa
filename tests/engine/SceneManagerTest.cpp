/*
 * Checks the order in which scenes and overlays hear of their creation, showing, hiding and
 * destruction. Every scene is a recorder that turns its events into short strings in one shared
 * log, and the tests compare that log before, during and after timed transitions. A count of
 * scenes built tells reuse from rebuilding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../TestSupport.h"
#include "engine/Shapes.h"

using namespace engine;
using testing_support::Clocked;

namespace {
struct Recorder : Scene {
    std::vector<std::string>* log = nullptr;
    void onSceneEvent(const SceneEvent& ev) override {
        // Builds entries such as "A.show.will", with "^A" added at the end when the event names a
        // parent scene.
        std::string e = sceneName.substr(0, 1) + "." + sceneEventName(ev.name);
        if (ev.phase != ScenePhase::None) e += std::string(".") + scenePhaseName(ev.phase);
        if (ev.parent) e += "^" + ev.parent->sceneName.substr(0, 1);
        log->push_back(e);
    }
};

struct Fixture : Clocked {
    SceneManager sm{rt};
    std::vector<std::string> log;
    int made = 0;
    Fixture() {
        for (const char* n : {"A", "B", "O", "P"})
            sm.registerScene(n, [this] {
                auto s = std::make_unique<Recorder>();
                s->log = &log;
                ++made;
                return s;
            });
    }
};
}  // namespace

TEST(SceneManager, GotoSceneOrderAndFade) {
    Fixture f;
    f.sm.gotoScene("A");
    // Drops the events of entering A, so the log holds the change to B alone.
    f.log.clear();
    f.sm.gotoScene("B", {"fade", 300});
    // These three come within the call itself, before any frame has run.
    EXPECT_EQ(f.log, (std::vector<std::string>{"A.hide.will", "B.create", "B.show.will"}));
    EXPECT_TRUE(f.sm.inTransition());
    EXPECT_TRUE(f.rt.touch().blocked());
    // 200 ms lies inside the 300 ms fade; the 150 ms after it carry the clock past the end.
    f.run(200);
    EXPECT_EQ(f.log.size(), 3u);
    f.run(150);
    EXPECT_EQ(f.log, (std::vector<std::string>{"A.hide.will", "B.create", "B.show.will", "A.hide.did", "B.show.did"}));
    EXPECT_FALSE(f.rt.touch().blocked());
    EXPECT_FALSE(f.sm.getScene("A")->view->isVisible);
    // Going back re-shows A without creating it again.
    f.sm.gotoScene("A");
    // One build each for A and B.
    EXPECT_EQ(f.made, 2);
}

TEST(SceneManager, OverlaysReplaceEachOtherAndHideDestroys) {
    Fixture f;
    f.sm.gotoScene("A");
    f.log.clear();
    f.sm.showOverlay("O", true);
    f.sm.showOverlay("P", false);
    // Without an effect, showing and hiding finish within the call, and the old overlay is
    // destroyed before the new one is created. The destroy event carries no parent.
    EXPECT_EQ(f.log, (std::vector<std::string>{"O.create^A", "O.show.will^A", "O.show.did^A", "O.hide.will^A",
                                               "O.hide.did^A", "O.destroy", "P.create^A", "P.show.will^A",
                                               "P.show.did^A"}));
    f.log.clear();
    f.sm.hideOverlay({"fade", 300});
    f.run(320);
    EXPECT_EQ(f.log, (std::vector<std::string>{"P.hide.will^A", "P.hide.did^A", "P.destroy"}));
    EXPECT_EQ(f.sm.overlay(), nullptr);
    f.sm.showOverlay("O", true);
    // A, O, P and O again make four.
    EXPECT_EQ(f.made, 4);  // built afresh on every show
}

TEST(SceneManager, ModalOverlayTakesEveryTouchButAPlainOneLetsThemThrough) {
    Fixture f;
    f.sm.gotoScene("A");
    int below = 0;
    Rect* r = f.sm.getScene("A")->view->add(std::make_unique<Rect>(400, 800));
    // The comma expression counts the touch and then returns true to claim it.
    r->touchListener = [&](TouchEvent&) { return ++below, true; };
    f.sm.showOverlay("O", false);
    f.rt.postTouch(TouchPhase::Began, 100, 100);
    f.frame();
    EXPECT_EQ(below, 1);
    // Takes the place of O, so the same touch now meets a modal overlay and the count must stay at
    // 1.
    f.sm.showOverlay("P", true);
    f.rt.postTouch(TouchPhase::Began, 100, 100);
    f.frame();
    EXPECT_EQ(below, 1);
}

TEST(SceneManager, RemovingTheSceneThatIsLeavingWaitsForItsHide) {
    Fixture f;
    f.sm.gotoScene("A");
    f.sm.gotoScene("B", {"fade", 300});
    // Asked for in the middle of the fade, while A is still being hidden.
    f.sm.removeScene("A");
    EXPECT_NE(f.sm.getScene("A"), nullptr);
    f.run(400);
    EXPECT_EQ(f.sm.getScene("A"), nullptr);
    // A is destroyed before B hears that it has been shown.
    EXPECT_EQ(f.log.back(), "B.show.did");
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "A.destroy"), f.log.end());
}

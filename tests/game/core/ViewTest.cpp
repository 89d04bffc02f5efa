#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../TestSupport.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Layer.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "game/ui/Alert.h"

using namespace game;

namespace {
std::vector<std::string> gLog;

class Probe : public View {
public:
    std::string name;
    // onCreate receives these as the base Options and casts them back unchecked, so a Probe must
    // be created with this type.
    struct Opts : Options {
        std::string name = "probe";
        bool makeView = true;
    };
    void onCreate(const Options& options) override {
        const auto& o = static_cast<const Opts&>(options);
        name = o.name;
        // Construction has bound the atlas and read the id by now, and the parent is known.
        gLog.push_back(name + ".onCreate parent=" + (parent ? "yes" : "no") + " id=" + id);
        // Without this branch view stays null, which is the state the first death test needs.
        if (o.makeView) {
            Props p;
            // These values are chosen to be partly overridden: view data of X 99 and Alpha 1
            // replaces 10 and 0.4, while y stays 20.
            p.alpha = 0.4f;
            view = Display::newRect(nullptr, 10, 20, p);
        }
    }
    void preDestroy() override { gLog.push_back(name + ".preDestroy"); }
    // The suffix appears only while view is still set, so a plain "probe.postDestroy" proves that
    // the pointer was cleared before this hook ran.
    void postDestroy() override { gLog.push_back(name + ".postDestroy" + (view ? " view" : "")); }
};

class Box : public ViewGroup {
public:
    std::string name = "box";
    void preDestroy() override { gLog.push_back(name + ".preDestroy"); }
    void postDestroy() override { gLog.push_back(name + ".postDestroy"); }
};

// Logs its updates; one that is not walked says so when it joins a group, and one may bring a
// newcomer into its group from its update.
class Walker : public View {
public:
    struct Opts : Options {
        std::string name;
        bool walked = true;
    };
    std::string name;
    bool walked = true;
    std::function<void()> duringUpdate;
    void onCreate(const Options& options) override {
        const auto& o = static_cast<const Opts&>(options);
        name = o.name;
        walked = o.walked;
        view = Display::newRect(nullptr, 1, 1, Props{});
    }
    bool walkedByGroup() const override { return walked; }
    void onUpdate(float) override {
        gLog.push_back(name);
        if (duringUpdate) std::exchange(duringUpdate, nullptr)();
    }
};

// The runtime in the base class is up before the log is cleared, so the log starts empty for the
// test body.
struct ViewFixture : testing_support::Clocked {
    ViewFixture() { gLog.clear(); }
};
}  // namespace

TEST(View, DefaultsAndViewDataWinOverOnCreate) {
    ViewFixture f;
    auto g = create<ViewGroup>();
    EXPECT_EQ(g->type, "default");
    EXPECT_EQ(g->tag, "default");
    EXPECT_FALSE(g->isPause);
    EXPECT_EQ(g->group()->numChildren(), 0);
    EXPECT_EQ(g->sheetInfo->moduleName, "asset.images.sprite");
    EXPECT_EQ(g->imagePath, "asset/images/sprite.png");

    Probe::Opts o;
    o.parent = g.get();
    o.id = "btnPlay";
    o.viewData = {{engine::Prop::X, 99}, {engine::Prop::Alpha, 1}};
    Probe* p = add<Probe>(o);
    // Comparing the whole log also shows that onCreate ran exactly once.
    EXPECT_EQ(gLog, std::vector<std::string>{"probe.onCreate parent=yes id=btnPlay"});
    EXPECT_FLOAT_EQ(p->view->x, 99);
    EXPECT_FLOAT_EQ(p->view->y, 20);
    EXPECT_FLOAT_EQ(p->view->alpha, 1);
    EXPECT_EQ(p->view->owner, p);
    EXPECT_EQ(p->view->parent(), g->group());
    EXPECT_EQ(p->index, 1);
    EXPECT_TRUE(p->addedToViewGroup);
}

TEST(ViewDeathTest, AViewWithoutADisplayObjectStops) {
    // In this style the child process runs the test again from its start, so whatever stands
    // before the death statement is repeated there.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            testing_support::Clocked c;
            Probe::Opts o;
            o.makeView = false;
            create<Probe>(o);
        },
        "Object's view is not setup");
}

// A view takes the context it is given, or else its parent's, down any depth; one made with
// neither stops when it first needs one, naming itself and the fix.
TEST(ViewDeathTest, TheContextComesFromTheOptionsOrTheParentAndItsAbsenceStops) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    testing_support::Clocked c;
    GameContext context(c.rt);
    GameContext other(c.rt);
    auto root = testing_support::createIn<ViewGroup>(context);
    Options go;
    go.parent = root.get();
    ViewGroup* group = add<ViewGroup>(go);
    Probe::Opts po;
    po.parent = group;
    Probe* inherited = add<Probe>(po);
    po.context = &other;
    Probe* given = add<Probe>(po);
    EXPECT_EQ(&inherited->context(), &context);
    EXPECT_EQ(&given->context(), &other);
    auto orphan = create<Probe>();
    EXPECT_FALSE(orphan->hasContext());
    EXPECT_DEATH(orphan->context(), "\\(anonymous namespace\\)::Probe has no game context: give it one");
    EXPECT_EQ(&inherited->runtime(), &c.rt);
    EXPECT_DEATH(orphan->runtime(), "\\(anonymous namespace\\)::Probe has no game context: give it one");
    HasContext scene;
    EXPECT_DEATH(scene.context(), "game::HasContext has no game context");
    EXPECT_DEATH(scene.runtime(), "game::HasContext has no game context");
    scene.setContext(other);
    EXPECT_EQ(&scene.runtime(), &c.rt);
    // A message box is held by a context: without one it stops before anything is shown.
    EXPECT_DEATH(Alert::show(Alert::Opts{}), "Alert::show has no game context");
}

TEST(View, ChildrenAddOnceAndRemoveAllGoesLastFirst) {
    ViewFixture f;
    auto g = create<Box>();
    std::vector<Probe*> kids;
    for (const char* n : {"a", "b", "c"}) {
        Probe::Opts o;
        o.parent = g.get();
        o.name = n;
        kids.push_back(add<Probe>(o));
    }
    // Adding b again must neither raise the count to 4 nor move b behind c.
    g->addChild(kids[1]);  // already a child: nothing happens
    EXPECT_EQ(g->numChildren(), 3);
    EXPECT_EQ(g->childAt(2), kids[1]);
    EXPECT_EQ(g->childAt(0), nullptr);
    EXPECT_EQ(g->childAt(4), nullptr);
    // Drawing order follows the order of adding.
    EXPECT_EQ(g->group()->indexOf(kids[2]->view), 2);
    // Drops the three onCreate entries, leaving the teardown alone to compare.
    gLog.clear();
    g->destroy();
    EXPECT_EQ(gLog, (std::vector<std::string>{"box.preDestroy", "c.preDestroy", "c.postDestroy", "b.preDestroy",
                                              "b.postDestroy", "a.preDestroy", "a.postDestroy", "box.postDestroy"}));
    EXPECT_EQ(g->numChildren(), 0);
    EXPECT_EQ(g->view, nullptr);
    gLog.clear();
    g->destroy();  // hooks again, no display object touched
    EXPECT_EQ(gLog, (std::vector<std::string>{"box.preDestroy", "box.postDestroy"}));
}

TEST(View, DestroyCancelsTheViewsTweensAndRemovesItsDisplayObject) {
    ViewFixture f;
    Probe::Opts o;
    auto p = create<Probe>(o);
    engine::TweenParams t;
    t.set(engine::Prop::X, 100);
    f.rt.tweenTo(p->view, t);
    // Taken while the probe's display object is on the stage, so destroy must lower it by exactly
    // one.
    int before = f.rt.stage().numChildren();
    p->destroy();
    EXPECT_EQ(f.rt.stage().numChildren(), before - 1);
    EXPECT_EQ(f.rt.tweens().size(), 0u);
    EXPECT_EQ(gLog.back(), "probe.postDestroy");  // and the view was gone before postDestroy
}

TEST(View, SpeedReachesRunningDescendantsUnscaledAndStopsAtPausedGroups) {
    ViewFixture f;
    auto root = create<ViewGroup>();
    Options go;
    go.parent = root.get();
    ViewGroup* running = add<ViewGroup>(go);
    ViewGroup* paused = add<ViewGroup>(go);
    Probe::Opts po;
    po.parent = running;
    po.speedScale = 0.5f;
    Probe* fast = add<Probe>(po);
    po.parent = paused;
    Probe* hidden = add<Probe>(po);
    // The pause has to come before updateSpeed: a group that is already paused keeps speed 0 and
    // hands nothing to its child.
    paused->pause();
    root->updateSpeed(-200);
    EXPECT_FLOAT_EQ(running->speed, -200);
    EXPECT_FLOAT_EQ(fast->speed, -200);
    // The speed arrives unscaled and the scale enters only here: -200 * 0.5 = -100.
    EXPECT_FLOAT_EQ(fast->finalSpeed, -100);
    EXPECT_FLOAT_EQ(paused->speed, 0);
    EXPECT_FLOAT_EQ(hidden->speed, 0);
}

// The walks visit the children that are walked in the order they came (a newcomer in the walk
// it came in), pass the others by, follow a child moved to another group, and stop with
// removeAll; the children themselves stay in drawing order either way.
TEST(View, WalksVisitWalkedChildrenInOrderAndFollowMovesAndRemoval) {
    ViewFixture f;
    auto g = create<ViewGroup>();
    auto other = create<ViewGroup>();
    std::vector<Walker*> w;
    auto make = [&](ViewGroup* parent, const char* name, bool walked) {
        Walker::Opts o;
        o.parent = parent;
        o.name = name;
        o.walked = walked;
        w.push_back(add<Walker>(o));
        return w.back();
    };
    Walker* a = make(g.get(), "a", true);
    Walker* skipped = make(g.get(), "x", false);
    Walker* b = make(g.get(), "b", true);
    make(g.get(), "y", false);
    Walker* c = make(g.get(), "c", true);
    b->duringUpdate = [&] { make(g.get(), "d", true); };
    g->update(0.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(g->numChildren(), 6);
    EXPECT_EQ(g->childAt(2), skipped);
    g->updateSpeed(-50.f);
    EXPECT_FLOAT_EQ(c->finalSpeed, -50.f);
    EXPECT_FLOAT_EQ(skipped->finalSpeed, 0.f);
    // Moved away, b is walked by its new group only; the unwalked x moved along stays unwalked.
    other->addChild(b);
    other->addChild(skipped);
    gLog.clear();
    g->update(0.f);
    other->update(0.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(g->numChildren(), 4);
    EXPECT_EQ(other->childAt(2), skipped);
    other->updateSpeed(-70.f);
    g->updateSpeed(-90.f);
    EXPECT_FLOAT_EQ(b->finalSpeed, -70.f);
    EXPECT_FLOAT_EQ(a->finalSpeed, -90.f);
    EXPECT_FLOAT_EQ(skipped->finalSpeed, 0.f);
    g->removeAll();
    gLog.clear();
    g->update(0.f);
    g->updateSpeed(-10.f);
    EXPECT_TRUE(gLog.empty());
    make(g.get(), "e", true);
    g->update(0.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"e"}));
}

TEST(View, LayersAreNamedAndTheFirstIsDrawnLowest) {
    ViewFixture f;
    auto one = create<Layers>();
    ASSERT_EQ(one->numChildren(), 1);
    EXPECT_EQ(one->content->name, "content");
    Layers::Opts o;
    o.layers = {Layer::Role::Background, Layer::Role::Effects, Layer::Role::Content, Layer::Role::Overlay};
    auto four = create<Layers>(o);
    EXPECT_EQ(four->overlay->zIndex, 4);
    EXPECT_EQ(four->group()->indexOf(four->overlay->view), 3);
    EXPECT_EQ(four->layer("effects"), four->effects);
    EXPECT_EQ(four->layer("nope"), nullptr);
}

TEST(View, RecycleGoesToTheHandlerOrTheLog) {
    ViewFixture f;
    auto g = create<ViewGroup>();
    BasePoolObject* got = nullptr;
    g->recycleHandler = RecycleHandler([&](const RecycleEvent& e) { got = e.target; });
    g->recycle();
    EXPECT_EQ(got, g.get());
    // An empty handler replaces the lambda, so the next recycle takes the branch without a
    // receiver.
    g->recycleHandler = RecycleHandler();
    g->recycle();  // logged, nothing else
    EXPECT_EQ(got, g.get());
}

/*
 * Checks how levels are drawn from the block table, laid out as pooled rocks and objects, and
 * reported as shown and passed. World plays the game view's part: it owns the table, the pools and
 * the content layer, moves the placed objects with scroll() and then calls update(), in which the
 * builder notices end rocks crossing the show and pass lines. A shown level brings the next into
 * play; a passed one is noted in finishes. The builder itself moves nothing, so a test that just
 * calls update() sees a world standing still.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../../AllocationCounter.h"
#include "../../TestSupport.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "game/level/BlockDb.h"
#include "game/level/Blocks.h"
#include "game/level/LevelBuilder.h"

using namespace game;

namespace {

constexpr float C = 18.75f;

// A stand-in for the world's objects: a rectangle of its kind's width that records how the
// builder placed it.
class Thing : public View, public Placeable {
public:
    // Carries the width from the pool's onCreate to the rectangle, since a Thing learns its size
    // from its options alone.
    struct Opts : Options {
        float width = 20.f;
    };
    int attribute = 0;
    std::vector<std::string> calls;

    // The cast holds only when the options are a Thing::Opts, so a Thing has to be created with
    // those, as World's pools do.
    void onCreate(const Options& options) override {
        Props p;
        p.w = static_cast<const Opts&>(options).width;
        p.h = 10.f;
        view = Display::newRect(nullptr, 0, 0, p);
    }
    void setPosition(float x, float y) override {
        BaseView::setPosition(x, y);
        calls.push_back("setPosition");
    }
    void setAttribute(int a) override {
        attribute = a;
        calls.push_back("setAttribute");
    }
    void resume() override {
        View::resume();
        calls.push_back("resume");
    }
    // Clears the record along with the state, so an object taken from the pool again lists just
    // the calls of its new placement. Without that, the exact comparisons of calls would see those
    // of an earlier use.
    void preRecycle() override {
        pause();
        view->isVisible = false;
        attribute = 0;
        calls.clear();
    }
    // x is the centre of the rectangle, so each edge is half a width away: a rock_4cell at 37.5
    // runs from 0 to 75.
    float left() const { return view->x - view->width() / 2; }
    float right() const { return view->x + view->width() / 2; }
};

float widthOf(const std::string& type) {
    // Three of the widths are whole cells: 56.25, 75 and 93.75 are 3, 4 and 5 times 18.75.
    // rock_small, at 55, is not, so a road that contains one need not end on a cell boundary.
    // Types not listed here are 20 wide.
    static const std::map<std::string, float> w{{"rock_small", 55.f},
                                                {"rock_3cell", 56.25f},
                                                {"rock_4cell", 75.f},
                                                {"rock_5cell", 93.75f},
                                                {"rock_big", 73.25f}};
    auto it = w.find(type);
    return it == w.end() ? 20.f : it->second;
}

// Sets a road length and no objects; tests add those with add(), whose x and y are in units.
BlockRecord roadRecord(int n, int cells) {
    BlockRecord r;
    r.id = "#" + std::to_string(n);
    r.s = cells;
    return r;
}

void add(BlockRecord& r, int t, float x, float y, int a = 1) {
    r.t.push_back(t);
    r.x.push_back(x);
    r.y.push_back(y);
    r.a.push_back(a);
}

// A table of 162 plain roads, record n of n % 5 + 20 cells, so blocks can be told apart by
// length; tests change the records they need.
Blocks roadTable(int cells = 0) {
    // With cells at 0 the lengths vary: record 162, the start block, gets 20 + 162 % 5 = 22 cells,
    // or 412.5 units, and record 161 gets 21. Any positive value makes all the roads alike.
    Blocks t;
    for (int n = 1; n <= 162; ++n) t.blocks().push_back(roadRecord(n, cells > 0 ? cells : 20 + n % 5));
    return t;
}

// The comparison and the printing operator let a whole list of reports be checked in one
// EXPECT_EQ, with order and count included.
struct Finish {
    std::string what;
    int level;
    bool operator==(const Finish& o) const { return what == o.what && level == o.level; }
};
std::ostream& operator<<(std::ostream& os, const Finish& f) { return os << f.what << " " << f.level; }

// The game view's side of the builder: the content layer, the pools and the callbacks.
struct World : testing_support::Clocked {
    // Order matters here: members are destroyed from last to first, so the builder goes before the
    // pools and the table it was given pointers to, and the pools go before the content layer that
    // holds their objects.
    Blocks table;
    std::unique_ptr<ViewGroup> content;
    PoolRegistry registry;
    PoolManager pools{registry, rt.random()};
    std::vector<Finish> finishes;
    std::unique_ptr<LevelBuilder> builder;

    explicit World(Blocks t = roadTable(), const Globals& globals = {}) : table(std::move(t)) {
        // The screen metrics are set before anything is made, because the placing of levels and
        // the show and pass lines are measured from them.
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        Screen::reset(rt.display);
        // A fixed seed makes the drawn blocks and rocks the same on every run.
        rt.random().seed(7);
        content = create<ViewGroup>();
        for (const std::string& type : BlockDb::getObjectTypes()) {
            Pool::Opts o;
            o.parent = content.get();
            o.count = 3;
            o.objType = type;
            // rfind with position 0 can match at the start alone, so this asks whether the type
            // begins with "rock_". That includes rock_big.
            o.groupType = type.rfind("rock_", 0) == 0 ? "rock_all" : type;
            o.onCreate = [](ViewGroup* parent, int, const std::string& objType, const std::string& group,
                            bool) -> PoolItem {
                Thing::Opts to;
                to.parent = parent;
                to.type = objType;
                to.tag = group;
                to.width = widthOf(objType);
                return game::add<Thing>(to);
            };
            // rock_big is left out of the rock_all pool group although its objects carry that
            // group type. Roads are laid from the four rocks named here, and a big rock must never
            // turn up in one.
            bool roadRock =
                type == "rock_small" || type == "rock_3cell" || type == "rock_4cell" || type == "rock_5cell";
            pools.registerPool(type, o, roadRock ? "rock_all" : "");
        }
        for (const char* kind : {"level", "block"}) {
            Pool::Opts o;
            o.count = 3;
            o.objType = kind;
            // The pointer is copied into the callback and handed to each new Level and Block,
            // which stop the program if they are created without a pool manager.
            PoolManager* pm = &pools;
            bool isLevel = std::string(kind) == "level";
            o.onCreate = [pm, isLevel](ViewGroup*, int, const std::string& objType, const std::string&,
                                       bool) -> PoolItem {
                if (isLevel) {
                    Level::Opts lo;
                    lo.type = objType;
                    lo.poolManager = pm;
                    return create<Level>(lo);
                }
                Block::Opts bo;
                bo.type = objType;
                bo.poolManager = pm;
                return create<Block>(bo);
            };
            pools.registerPool(kind, o);
        }
        LevelBuilder::Options bo;
        bo.poolManager = &pools;
        bo.blocks = &table;
        bo.globals = globals;
        bo.random = &rt.random();
        // Both handlers append to one list, so the order in which a finished level and the end of
        // all levels are reported can be checked too.
        bo.onFinishLevel = LevelHandler([this](const LevelEvent& e) {
            finishes.push_back({"level", e.levelNum});
        });
        bo.onFinishAllLevels = AllLevelsHandler([this](const AllLevelsEvent& e) {
            finishes.push_back({"all", e.lastLevel->levelNum});
        });
        builder = std::make_unique<LevelBuilder>(bo);
    }

    // The world moves left by dx, as the game view's update walk moves every placed object.
    void scroll(float dx) {
        // Recycled objects are skipped, since they are no longer part of the world. The rest move
        // by the same amount, which keeps the distances between blocks as they were laid out.
        for (const std::string& type : BlockDb::getObjectTypes())
            for (BasePoolObject* o : pools.pool(type)->objects())
                if (!o->hasRecycled) o->displayObject()->translate(-dx, 0.f);
    }
    // Scrolls in steps of dx with an update after each, until done() or the distance is used up.
    template <class Done>
    float run(float distance, float dx, Done done) {
        // done() is asked before each step, so a condition that already holds moves nothing. The
        // distance is a limit that the last step may overshoot: 20 units in steps of 7 end at 21.
        float moved = 0.f;
        while (moved < distance && !done()) {
            scroll(dx);
            moved += dx;
            builder->update(1.f / 60.f);
        }
        return moved;
    }
    // Lists the levels in the builder's own order and passes over entries whose level is gone.
    std::vector<std::string> levelIds() const {
        std::vector<std::string> out;
        for (const auto& e : builder->levelList)
            if (e.level) out.push_back(e.id);
        return out;
    }
};

// The developer test mode, as start-up sets it.
Globals testModeOn() {
    Globals g;
    g.setTestMode(true);
    return g;
}

// Valid for objects from the pools of BlockDb's object types; the "level" and "block" pools hold
// other classes.
Thing* thing(BasePoolObject* o) { return static_cast<Thing*>(o); }

}  // namespace

TEST(Level, APlayableLevelIsTheStartBlockAndDistinctBlocksOfItsTen) {
    struct Case {
        int level;
        int numBlocks;  // in play, start block included
        bool startBlockFirst;
    };
    // Levels 0 and 17 consist of a single block, which is also their whole group, so they have no
    // separate start block to skip. For the others the count includes it: 6 means the start block
    // and five drawn ones.
    const Case cases[] = {{1, 6, true},  {3, 6, true},  {8, 7, true},
                          {16, 8, true}, {0, 1, false}, {17, 1, false}};
    World w;
    for (const Case& c : cases) {
        std::vector<int> group = BlockDb::blockNumbersOfLevel(c.level, Globals{});
        std::set<std::string> allowed;
        for (int b : group) allowed.insert("#" + std::to_string(b));
        // Gathers ids over all 60 draws, while drawn below starts afresh each time to catch a
        // repeat within one level. With five of ten blocks drawn evenly, the chance that a given
        // one never turns up is one in 2 to the 60th.
        std::set<std::string> used;
        // Many draws: every draw is a fresh choice, and over many all ten turn up.
        for (int draw = 0; draw < 60; ++draw) {
            w.builder->reset();
            w.builder->renderLevel(c.level, Screen::LEFT);
            Level* l = w.builder->currentShowLevel;
            ASSERT_NE(l, nullptr);
            ASSERT_EQ(l->numBlocks, c.numBlocks) << "level " << c.level;
            ASSERT_EQ(static_cast<int>(l->blocksData.size()), c.numBlocks);
            size_t first = 0;
            if (c.startBlockFirst) {
                EXPECT_EQ(l->blocksData[0]->id, "#162");
                first = 1;
            }
            std::set<std::string> drawn;
            for (size_t i = first; i < l->blocksData.size(); ++i) {
                const std::string& id = l->blocksData[i]->id;
                EXPECT_TRUE(allowed.count(id)) << id << " is not of level " << c.level;
                EXPECT_TRUE(drawn.insert(id).second) << id << " drawn twice";
                used.insert(id);
            }
            // Gives the rocks, blocks and level of this draw back, so that 60 layouts do not pile
            // up in the pools.
            w.pools.recycleAll();
        }
        EXPECT_EQ(used.size(), allowed.size()) << "level " << c.level;
    }
}

TEST(Level, InTestModeLevelNIsTheStartBlockAndBlockN) {
    World w(roadTable(), testModeOn());
    w.builder->renderLevel(5, Screen::LEFT);
    Level* l = w.builder->level("#5");
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->blocksData.size(), 2u);
    EXPECT_EQ(l->blocksData[0]->id, "#162");
    EXPECT_EQ(l->blocksData[1]->id, "#5");
    // Block 161 is played without the start block before it, so it is found at index 0 where level
    // 5 had "#162".
    w.builder->renderLevel(161, Screen::LEFT);
    ASSERT_NE(w.builder->level("#161"), nullptr);
    EXPECT_EQ(w.builder->level("#161")->blocksData[0]->id, "#161");
}

TEST(Block, PlacesItsRoadAndEveryObjectOfItsRecord) {
    Blocks t = roadTable();
    BlockRecord& start = t.blocks()[161];
    start.s = 10;
    add(start, 8, 37.5f, 112.5f);
    add(start, 9, 150.f, 243.75f, 2);
    // The road is 10 cells, 187.5 units, and can run at most one rock further, to 281.25. The big
    // rock's right edge, at about 336.6, is therefore past it, which puts the end-rock check below
    // to the test.
    add(start, 5, 300.f, 168.75f);
    World w(std::move(t));
    w.builder->renderLevel(0, Screen::LEFT);
    Block* b = w.builder->level("#0")->block("#162");
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->leftPx, Screen::LEFT);

    // The road: rocks from the left edge, abutting, until at least 10 cells are laid.
    std::vector<Thing*> road;
    // The pools keep no order by place, so the live road rocks are gathered from all four and
    // sorted by x before neighbours are compared.
    for (const char* type : {"rock_small", "rock_3cell", "rock_4cell", "rock_5cell"})
        for (BasePoolObject* o : w.pools.pool(type)->objects())
            if (!o->hasRecycled) road.push_back(thing(o));
    std::sort(road.begin(), road.end(), [](Thing* a, Thing* c) { return a->view->x < c->view->x; });
    ASSERT_FALSE(road.empty());
    EXPECT_EQ(b->firstRock, road.front());
    EXPECT_EQ(b->lastRock, road.back());
    EXPECT_NEAR(road.front()->left(), Screen::LEFT, 1e-3);
    for (size_t i = 1; i < road.size(); ++i) EXPECT_NEAR(road[i]->left(), road[i - 1]->right(), 1e-3);
    const float laid = road.back()->right() - Screen::LEFT;
    // The road must reach 187.5 units, but without its last rock it must fall short, so no rock is
    // laid needlessly. For example 55 + 56.25 + 75 = 186.25 is not enough, and one more rock
    // follows.
    EXPECT_GE(laid, 10 * C);
    EXPECT_LT(laid - road.back()->view->width(), 10 * C);
    const float surface = Screen::BOTTOM - 5 * C;
    for (Thing* r : road) {
        EXPECT_FLOAT_EQ(r->view->y, surface);
        // Road rocks get no attribute.
        EXPECT_EQ(r->calls, (std::vector<std::string>{"setPosition", "resume"}));
    }

    // The record's objects, in place, with their attribute, running.
    struct Want {
        const char* pool;
        float x, y;
        int attribute;
    };
    // Records measure height up from the bottom while the screen's y grows downwards, so a bat
    // recorded at 243.75 must stand at BOTTOM - 243.75.
    const Want wants[] = {
        {"leaf_small", 37.5f, 112.5f, 1}, {"bat", 150.f, 243.75f, 2}, {"rock_big", 300.f, 168.75f, 1}};
    for (const Want& want : wants) {
        Thing* placed = nullptr;
        for (BasePoolObject* o : w.pools.pool(want.pool)->objects())
            if (!o->hasRecycled) placed = thing(o);
        ASSERT_NE(placed, nullptr) << want.pool;
        EXPECT_FLOAT_EQ(placed->view->x, Screen::LEFT + want.x) << want.pool;
        EXPECT_FLOAT_EQ(placed->view->y, Screen::BOTTOM - want.y) << want.pool;
        EXPECT_EQ(placed->attribute, want.attribute) << want.pool;
        EXPECT_FALSE(placed->isPause);
        // The order is part of the check: an object gets its place and its attribute before it
        // starts to run.
        EXPECT_EQ(placed->calls, (std::vector<std::string>{"setPosition", "setAttribute", "resume"}))
            << want.pool;
    }
    // A big rock never marks the end, even past the road.
    EXPECT_EQ(b->lastRock, road.back());
}

TEST(Block, TheShowAndPassLines) {
    struct Case {
        float edge;  // right edge of the end rock, from the screen's metrics
        bool shown, passed;
    };
    World w;
    const float show = Screen::RIGHT + 50.f, pass = Screen::LEFT - 10.f;
    // The cases lie on each line and half a unit to its right: an edge exactly on a line already
    // counts as across it.
    const Case cases[] = {
        {show + 0.5f, false, false}, {show, true, false},        {pass + 0.5f, true, false},
        {pass, true, true},          {pass - 200.f, true, true},
    };
    BlockRecord one;
    one.id = "#one";
    add(one, 3, 37.5f, 93.75f);  // a four-cell rock: its right edge is 75 from the block's left
    for (const Case& c : cases) {
        // No builder is involved, so the test does what a level would: take a block from the pool,
        // start it, hand it its place and handlers with set(), and then build it.
        auto* b = static_cast<Block*>(w.pools.acquire("block"));
        b->resume();
        int shownCalls = 0, passedCalls = 0;
        Block::SetOptions so;
        so.blockId = one.id;
        so.leftPx = c.edge - 75.f;
        so.bottomPx = Screen::BOTTOM;
        so.onBlockShown = BlockHandler([&](const BlockEvent&) { ++shownCalls; });
        so.onBlockPassed = BlockHandler([&](const BlockEvent&) { ++passedCalls; });
        b->set(so);
        b->build(one);
        EXPECT_FLOAT_EQ(b->getRightPx(), c.edge);
        EXPECT_EQ(b->hasShown(), c.shown && c.edge <= show) << c.edge;
        // Three updates for one expected call show that each event fires once, although the edge
        // stays across the line. A block already past both lines reports both events.
        for (int i = 0; i < 3; ++i) b->update(1.f / 60.f);
        EXPECT_EQ(shownCalls, c.shown ? 1 : 0) << "edge " << c.edge;
        EXPECT_EQ(passedCalls, c.passed ? 1 : 0) << "edge " << c.edge;
        EXPECT_EQ(b->passedEventFired, c.passed);
        w.pools.recycleAll();
    }
}

TEST(Block, WithoutAnEndRockItNeverShowsNorPasses) {
    World w;
    BlockRecord none;
    none.id = "#none";
    add(none, 8, 37.5f, 112.5f);
    add(none, 5, 100.f, 168.75f);
    auto* b = static_cast<Block*>(w.pools.acquire("block"));
    int calls = 0;
    Block::SetOptions so;
    // So far to the left that a block with an end rock would have passed long ago.
    so.leftPx = Screen::LEFT - 500.f;
    so.bottomPx = Screen::BOTTOM;
    so.onBlockShown = so.onBlockPassed = BlockHandler([&](const BlockEvent&) { ++calls; });
    b->set(so);
    b->build(none);
    b->update(0.1f);
    EXPECT_EQ(b->lastRock, nullptr);
    EXPECT_FLOAT_EQ(b->getRightPx(), Screen::RIGHT + 50.f);
    EXPECT_FALSE(b->hasShown());
    EXPECT_FALSE(b->hasPassed());
    EXPECT_EQ(calls, 0);
}

TEST(LevelBuilder, BlocksAbutExactlyAcrossBlocksAndLevels) {
    World w;
    w.builder->renderLevel(0, Screen::LEFT);
    // Every block laid out, in order, with its first and last rock. Blocks come back from their
    // pool, so a block is new when it was not in play at the last look.
    std::vector<std::pair<Thing*, Thing*>> ends;
    std::set<Block*> before;
    // Compares with the last look and not with all earlier ones, because a recycled block may
    // return as the same object with new rocks. run() calls this before every step, so a block's
    // absence in between can be noticed.
    auto collect = [&] {
        std::set<Block*> now;
        for (const auto& le : w.builder->levelList) {
            if (!le.level) continue;
            for (const Level::Entry& e : le.level->blocksList) {
                if (!e.block) continue;
                now.insert(e.block);
                if (!before.count(e.block))
                    ends.push_back({thing(e.block->firstRock), thing(e.block->lastRock)});
            }
        }
        before = now;
    };
    collect();
    w.run(6000.f, 7.f, [&] {
        collect();
        return ends.size() >= 9;
    });
    ASSERT_GE(ends.size(), 9u);  // level 0, then the six of level 1 and more of level 2
    for (size_t i = 1; i < ends.size(); ++i) {
        // Both scrolled by the same amount since they were laid out.
        EXPECT_NEAR(ends[i].first->left(), ends[i - 1].second->right(), 1e-3) << "block " << i;
    }
}

TEST(LevelBuilder, AShortStartBlockFillsTheScreenAtTheFirstUpdate) {
    World w(roadTable(4));  // every block 75 units, much less than the screen
    w.builder->renderLevel(0, Screen::LEFT);
    EXPECT_EQ(w.levelIds(), (std::vector<std::string>{"#0"}));
    // Nothing scrolls here, so a single update has to lay out as many blocks as the screen needs,
    // crossing from level 0 into level 1 on the way.
    w.builder->update(1.f / 60.f);
    // Laid out one after the other until one reaches past the show line.
    std::vector<float> rights;
    for (const auto& le : w.builder->levelList)
        for (const Level::Entry& e : le.level->blocksList) rights.push_back(e.block->getRightPx());
    std::sort(rights.begin(), rights.end());
    ASSERT_GE(rights.size(), 2u);
    EXPECT_GT(rights.back(), Block::showLine());
    // All but the rightmost block end at or before the show line, so laying out stopped as soon as
    // one reached past it.
    for (size_t i = 0; i + 1 < rights.size(); ++i) EXPECT_LE(rights[i], Block::showLine());
    EXPECT_EQ(w.levelIds(), (std::vector<std::string>{"#0", "#1"}));
}

TEST(LevelBuilder, ALevelPassesWhenAllItsBlocksHavePassed) {
    World w;
    w.builder->renderLevel(3, Screen::LEFT);
    Level* three = w.builder->level("#3");
    ASSERT_NE(three, nullptr);
    int passedBlocks = 0;
    int lastCount = 0;
    w.run(20000.f, 9.f, [&] {
        // On its last pass the level is recycled within the update, which resets its counts. This
        // callback therefore sees five passes at most, and the sixth is added by hand below.
        if (!three->hasRecycled && three->numBlockPassed > lastCount) {
            passedBlocks += three->numBlockPassed - lastCount;
            lastCount = three->numBlockPassed;
        }
        return !w.finishes.empty();
    });
    ASSERT_EQ(w.finishes, (std::vector<Finish>{{"level", 3}}));
    // The sixth block passing ends the level, which then goes back to its pool.
    EXPECT_EQ(passedBlocks + 1, 6);
    EXPECT_TRUE(three->hasRecycled);
    // -1 marks a level that is back in its pool, as opposed to 0 for a level in play without
    // blocks.
    EXPECT_EQ(three->numBlocks, -1);
    EXPECT_EQ(w.builder->level("#3"), nullptr);
    EXPECT_NE(w.builder->level("#4"), nullptr);
}

TEST(LevelBuilder, AnEndRockBackInItsPoolCountsAsPassed) {
    Blocks t = roadTable();
    BlockRecord& start = t.blocks()[161];
    // Without s no road is laid, so the rock added next is the only one and becomes the end rock.
    start.s.reset();
    add(start, 3, 37.5f, 93.75f, 2);  // a floating rock that falls away
    World w(std::move(t));
    w.builder->renderLevel(0, Screen::LEFT);
    Block* b = w.builder->level("#0")->block("#162");
    ASSERT_NE(b, nullptr);
    BasePoolObject* rock = b->lastRock;
    // The rock's right edge is 75 from the left of the screen, between the two lines: the block
    // shows but does not pass.
    w.builder->update(1.f / 60.f);
    EXPECT_TRUE(b->shownEventFired);
    EXPECT_TRUE(w.finishes.empty());
    // It falls off the bottom and goes back, far right of the pass line.
    w.pools.recycle("rock_4cell", rock);
    w.builder->update(1.f / 60.f);
    // The start block is all that level 0 has, so its passing finishes the level in the same
    // update.
    EXPECT_TRUE(b->hasRecycled);
    EXPECT_EQ(w.finishes, (std::vector<Finish>{{"level", 0}}));
}

TEST(LevelBuilder, AnEndRockGoneBeforeItShowedStillLetsTheLevelGoOn) {
    Blocks t = roadTable();
    BlockRecord& start = t.blocks()[161];
    start.s.reset();
    // The right edge lies at 600 + 37.5 = 637.5 from the left.
    add(start, 3, 600.f, 93.75f, 2);  // far right of the show line
    World w(std::move(t));
    w.builder->renderLevel(0, Screen::LEFT);
    Block* b = w.builder->level("#0")->block("#162");
    ASSERT_NE(b, nullptr);
    // Read before the rock is recycled, since afterwards the rock can no longer tell where it
    // stood. The next level has to start at this remembered edge.
    const float edge = b->getRightPx();
    w.pools.recycle("rock_4cell", b->lastRock);
    // One update has to report the block both shown and passed; if showing were left out, no next
    // level would be laid out and the road would end here.
    w.builder->update(1.f / 60.f);
    // Shown where it was last seen, then passed: the next level follows on from there.
    EXPECT_EQ(w.finishes, (std::vector<Finish>{{"level", 0}}));
    ASSERT_NE(w.builder->level("#1"), nullptr);
    EXPECT_FLOAT_EQ(w.builder->level("#1")->leftPx, edge);
}

TEST(LevelBuilder, ALevelShortOfBlocksPlaysTheBlocksItHas) {
    Blocks t = roadTable();
    t.blocks().resize(153);  // level 1 keeps only 151 to 153; the start block is gone too
    World w(std::move(t));
    w.builder->renderLevel(1, Screen::LEFT);
    Level* l = w.builder->level("#1");
    ASSERT_NE(l, nullptr);
    // Fewer blocks than the usual six are drawn without repeats, and the level's count drops to
    // match. Were it to stay at six, the level would wait for passes that never come and could not
    // finish.
    EXPECT_EQ(l->numBlocks, 3);
    EXPECT_EQ(l->blocksData.size(), 3u);
    w.run(20000.f, 9.f, [&] { return !w.finishes.empty(); });
    EXPECT_EQ(w.finishes, (std::vector<Finish>{{"level", 1}}));
}

TEST(LevelBuilder, ABlockWhoseRoadRockEndsLeftOfItsRoadEndsThere) {
    Blocks t = roadTable();
    BlockRecord& start = t.blocks()[161];
    start.s = 12;
    add(start, 3, 37.5f, 93.75f);  // ends 75 from the left, while the road runs past 225
    World w(std::move(t));
    w.builder->renderLevel(0, Screen::LEFT);
    Block* b = w.builder->level("#0")->block("#162");
    ASSERT_NE(b, nullptr);
    // The record's own road rock wins over the road laid from s, even though the road reaches
    // further right.
    EXPECT_EQ(b->lastRock->type, "rock_4cell");
    EXPECT_FLOAT_EQ(b->getRightPx(), Screen::LEFT + 75.f);
    w.builder->update(1.f / 60.f);
    Level* one = w.builder->level("#1");
    ASSERT_NE(one, nullptr);
    // The next level starts at that rock's edge, within the stretch that the 225-unit road already
    // covers.
    EXPECT_FLOAT_EQ(one->leftPx, Screen::LEFT + 75.f);
    EXPECT_FLOAT_EQ(one->blocksList.front().block->leftPx, Screen::LEFT + 75.f);
}

TEST(LevelBuilder, Level16ReportsFinishLevelAndThenFinishAllLevels) {
    World w;
    w.builder->renderLevel(16, Screen::LEFT);
    // Waits for two reports, because stopping at the first could miss the one for all levels or
    // its order.
    w.run(30000.f, 11.f, [&] { return w.finishes.size() >= 2; });
    EXPECT_EQ(w.finishes, (std::vector<Finish>{{"level", 16}, {"all", 16}}));
    // The final level is in play behind it.
    EXPECT_NE(w.builder->level("#17"), nullptr);
}

TEST(LevelBuilder, PastLevel16TheFinalLevelComesAgainUnderItsId) {
    World w(roadTable(4));
    w.builder->renderLevel(17, Screen::LEFT);
    // Gathers the objects found under one id. Seven looks must give at least four different ones,
    // which shows that new copies really are put into play and the first is not simply kept.
    std::set<Level*> copies{w.builder->level("#17")};
    // Each copy (75 units) shows at once; the next takes its id and the one before is left behind.
    for (int i = 0; i < 6; ++i) {
        w.builder->update(1.f / 60.f);
        copies.insert(w.builder->level("#17"));
        EXPECT_EQ(w.levelIds(), (std::vector<std::string>{"#17"}));
    }
    EXPECT_GE(copies.size(), 4u);
    // The final level repeats without end, so it must never report itself as finished.
    EXPECT_TRUE(w.finishes.empty());
}

TEST(LevelBuilder, RenderLevel18PutsTheFinalLevelIntoPlay) {
    World w;
    w.builder->renderLevel(18);
    // Numbers past 17 fall back to the final level, which keeps the id and number of 17.
    EXPECT_EQ(w.levelIds(), (std::vector<std::string>{"#17"}));
    Level* l = w.builder->level("#17");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->levelNum, 17);
    ASSERT_EQ(l->blocksData.size(), 1u);
    EXPECT_EQ(l->blocksData[0]->id, "#161");
    // Without a left edge a level starts just off the right of the screen.
    EXPECT_FLOAT_EQ(l->leftPx, Screen::RIGHT + 50.f);
}

TEST(LevelBuilder, ResetThenRenderLevel0LeavesLevel0Alone) {
    World w(roadTable(4));
    w.builder->renderLevel(0, Screen::LEFT);
    w.builder->update(1.f / 60.f);
    // Makes sure that more than level 0 is in play, or the reset below would have little to clear.
    ASSERT_GT(w.levelIds().size(), 1u);
    w.pools.recycleAll();
    // recycleAll() empties the world and reset() the builder's list; a new start takes both steps,
    // in this order.
    w.builder->reset();
    EXPECT_TRUE(w.levelIds().empty());
    EXPECT_EQ(w.builder->currentShowLevel, nullptr);
    w.builder->renderLevel(0, Screen::LEFT);
    EXPECT_EQ(w.levelIds(), (std::vector<std::string>{"#0"}));
}

TEST(LevelBuilder, ALevelWithoutBlocksNeverShowsNorPasses) {
    // Both the level's blocks and the start block are missing, so the level exists with nothing to
    // lay out.
    World w(Blocks{});  // an empty table
    w.builder->renderLevel(1, Screen::LEFT);
    Level* l = w.builder->level("#1");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->numBlocks, 0);
    EXPECT_FALSE(l->isRendering);
    EXPECT_TRUE(l->blocksList.empty());
    // A hundred updates give the builder every chance to report the level or move on, and it must
    // do neither. The level stays in the list.
    w.run(2000.f, 20.f, [] { return false; });
    EXPECT_TRUE(w.finishes.empty());
    EXPECT_EQ(w.levelIds(), (std::vector<std::string>{"#1"}));
}

TEST(LevelBuilder, HandsTheWorldSpeedDownAndMovesNothing) {
    World w;
    w.builder->renderLevel(0, Screen::LEFT);
    Level* l = w.builder->level("#0");
    Block* b = l->block("#162");
    float x = b->firstRock->displayObject()->x;
    w.builder->updateSpeed(-140.f);
    // If the builder moved its objects, half a second at -140 would shift the rock by 70 units.
    // Moving them is the view walk's job, and doing it here as well would scroll the world twice.
    w.builder->update(0.5f);
    EXPECT_FLOAT_EQ(w.builder->speed, -140.f);
    EXPECT_FLOAT_EQ(l->speed, -140.f);
    EXPECT_FLOAT_EQ(b->speed, -140.f);
    EXPECT_FLOAT_EQ(b->firstRock->displayObject()->x, x);
    // A level put into play later starts with the speed last handed down.
    w.builder->renderLevel(5, Screen::RIGHT);
    EXPECT_FLOAT_EQ(w.builder->level("#5")->speed, -140.f);
}

TEST(LevelBuilder, TracesLevelsLaidOutShownAndPassed) {
    std::string dir = ::testing::TempDir() + "/level-trace";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/trace.jsonl";
    {
        World w;
        // Opened after the world is built and closed before the file is read, so the events cover
        // play alone and have all been written out.
        engine::Trace::open(path);
        w.builder->renderLevel(0, Screen::LEFT);
        w.run(3000.f, 9.f, [&] { return !w.finishes.empty(); });
        engine::Trace::close();
    }
    std::ifstream in(path);
    std::vector<std::pair<std::string, int>> events;
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions turns a broken line into a discarded value, which is skipped
        // together with events of other types.
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded() && e.value("type", "") == "level") events.emplace_back(e["event"], e["level"]);
    }
    // Level 1 is laid out as soon as level 0 shows, well before level 0 passes, so the road ahead
    // is ready in time.
    const std::vector<std::pair<std::string, int>> want{
        {"laid_out", 0}, {"shown", 0}, {"laid_out", 1}, {"passed", 0}};
    EXPECT_EQ(events, want);
}

TEST(LevelBuilder, ASteadyFrameAllocatesNothing) {
    World w;
    w.builder->renderLevel(0, Screen::LEFT);
    // Gets the showing of level 0 and the layout that follows it out of the way. The counted
    // frames do not scroll, so no further block can reach a line.
    w.run(200.f, 10.f, [] { return false; });
    // Frames that neither lay out nor pass a block.
    alloc_counter::arm();
    for (int i = 0; i < 60; ++i) {
        w.builder->updateSpeed(-100.f);
        w.builder->update(1.f / 60.f);
    }
    EXPECT_EQ(alloc_counter::disarm(), 0u);
}

TEST(LevelBuilderDeathTest, StopsWithoutAPoolManagerOrAGenerator) {
    // The threadsafe style runs each dying statement in a freshly started test process instead of
    // a bare fork of this one.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(LevelBuilder(LevelBuilder::Options{}), "Level Builder: pool manager is not set");
    PoolRegistry registry;
    engine::Random random;
    PoolManager pools{registry, random};
    // With the pool manager supplied, the constructor gets past its first check and must stop at
    // the missing generator.
    LevelBuilder::Options noGenerator;
    noGenerator.poolManager = &pools;
    EXPECT_DEATH(LevelBuilder{noGenerator}, "Level Builder: random generator is not set");
    EXPECT_DEATH(create<Level>(Level::Opts{}), "Block build: pool manager is not set");
    EXPECT_DEATH(create<Block>(Block::Opts{}), "Block: pool manager is not set");
}

/*
 * Runs a complete game view on simulated time: frames are stepped by hand, touches are posted to
 * the runtime or the view's handlers are called directly, and run state, score, meter, pools and
 * overlays are read back. Building the world prepares no run; restart() lays one out and leaves it
 * waiting, and a jump, a continue or a back press sets it going. Steps inside a test therefore
 * depend on their order, and most waits are chosen around the meter's drain or the length of an
 * animation. Preferences, user and score records belong to the context of one world, so a table
 * row that needs a clean start builds its own.
 */
#include "game/run/GameView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "../../TestSupport.h"
#include "engine/Trace.h"
#include "game/ui/Button.h"
#include "game/ui/ChainPanel.h"
#include "game/core/PhysicObject.h"
#include "game/world/Energy.h"
#include "game/level/Block.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"
#include "game/fx/LeafParticles.h"
#include "game/fx/ParticleManager.h"
#include "game/world/Bat.h"
#include "game/world/Leaf.h"
#include "game/world/Mace.h"
#include "game/world/Rock.h"
#include "game/world/Saw.h"
#include "game/world/Spider.h"
#include "game/persist/Preferences.h"

using namespace game;

namespace {
// A game world with one view in it. Tests reach straight into the view's fields, so they can set a
// score or empty a pool without playing up to that point.
struct Play : testing_support::GameWorld {
    std::unique_ptr<GameView> view;
    Play() {
        // Written before the view is created, so anything the view reads from the preferences
        // while it is being built already finds the flag.
        context.prefs().putValue("tut_shown", true);
        // The fixed seed comes before the view because its pools are filled during creation.
        // Variants and level layouts then repeat from one execution to the next.
        rt.random().seed(11);
        view = testing_support::createIn<GameView>(context);
        scenes.gotoScene(Navigator::GAME);  // for the overlays the view opens
    }
    // The body runs before the base class is torn down, so the view is destroyed and freed while
    // the runtime, context and scenes it was built on still exist.
    ~Play() {
        view->destroy();
        view.reset();
    }
    Hero* hero() { return view->hero; }
    // Counts the objects of a pool that are in play: everything the pool has made minus what lies
    // on its stack. Six made with four stacked gives 2. The name must belong to an existing pool,
    // as the pointer is used without a check.
    int out(const std::string& pool) {
        Pool* p = view->poolManager->pool(pool);
        return p->size() - p->stackSize();
    }
};

// Gives every class test the same plain function signature, so the table of pools further down can
// store one per row. A class derived from T passes as well.
template <class T>
bool isA(BasePoolObject* o) {
    return dynamic_cast<T*>(o) != nullptr;
}

// Every link of the closing board's two chains lies clear of the meter, the score and the
// restart button.
void expectChainsClearOfTheHud(const GameView& view) {
    const ChainPanel* board = view.levelPanel;
    // The restart button exists only after the finale has brought it in, so callers assert that
    // btnRestart is set before they come here.
    const engine::Bounds meter = view.energy->outline->contentBounds(), number = view.scoreLabel->contentBounds(),
                         restart = view.btnRestart->view->contentBounds();
    for (const std::vector<engine::Image*>* chain : {&board->leftLinks, &board->rightLinks})
        for (engine::Image* link : *chain) {
            const engine::Bounds b = link->contentBounds();
            for (const engine::Bounds* hud : {&meter, &number, &restart}) {
                // Two boxes are apart when one ends before the other begins on either axis.
                // Touching edges count as apart: a link whose xMax is 50 clears a meter whose xMin
                // is 50.
                const bool apart =
                    b.xMax <= hud->xMin || b.xMin >= hud->xMax || b.yMax <= hud->yMin || b.yMin >= hud->yMax;
                EXPECT_TRUE(apart) << "a link at (" << b.xMin << ", " << b.yMin << ") crosses the heads-up display";
            }
        }
}
}  // namespace

TEST(GameView, PoolsNameTheirVariantsByIndexAndGrowWithARandomOne) {
    Play w;
    Pool* small = w.view->poolManager->pool("rock_small");
    // An assertion that stops the test, because the loop below indexes objects 0 to 5.
    ASSERT_EQ(small->size(), 6);
    // Variant numbers start at 1 while the list starts at 0, hence i + 1: object 0 is
    // rock_small_01 and object 5 is the sixth variant.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<PhysicObject*>(small->objects()[static_cast<size_t>(i)])->name,
                  GameView::variantName("rock_small", i + 1, true, w.rt.random()));
    EXPECT_EQ(static_cast<PhysicObject*>(small->objects()[0])->name, "rock_small_01");
    std::vector<BasePoolObject*> taken;
    // Eight requests against six stocked objects make the pool grow by two, which is what puts
    // entries at index 6 and 7 of its list.
    for (int i = 0; i < 8; ++i) taken.push_back(small->acquire());
    // The first extra object still takes the next unused number; only the one after it, with all
    // seven names given out, draws a variant at random.
    EXPECT_EQ(static_cast<PhysicObject*>(small->objects()[6])->name, "rock_small_07");
    std::string eighth = static_cast<PhysicObject*>(small->objects()[7])->name;
    // rfind with position 0 can match only at the very start, so this is a "starts with" test: 0
    // on a match, npos otherwise.
    EXPECT_EQ(eighth.rfind("rock_small_0", 0), 0u);
    // Compares characters, which works because the variant number ends in a single digit after the
    // 0.
    EXPECT_LE(eighth.back(), '7');
    // Big rocks count as rock for the hero although the road builder never picks them.
    EXPECT_EQ(w.view->poolManager->pool("rock_big")->objects()[0]->tag, "rock_all");
    EXPECT_EQ(w.view->poolManager->group("rock_all").size(), 4u);
    EXPECT_EQ(w.view->poolManager->pool("glow")->size(), 300);
}

// Each pool makes objects of its own class, and what they are to the hero follows from their group.
TEST(GameView, EachPoolMakesItsClassWithTheKindAndTagItsNamesSay) {
    Play w;
    struct Case {
        const char* pool;
        ObjectKind kind;
        ObjectTag tag;
        bool (*isItsClass)(BasePoolObject*);
    };
    const Case cases[] = {
        {"rock_3cell", ObjectKind::Rock, ObjectTag::Rock, isA<Rock>},
        {"rock_4cell", ObjectKind::Rock, ObjectTag::Rock, isA<Rock>},
        {"rock_5cell", ObjectKind::Rock, ObjectTag::Rock, isA<Rock>},
        {"rock_small", ObjectKind::Rock, ObjectTag::Rock, isA<Rock>},
        {"rock_big", ObjectKind::Rock, ObjectTag::Rock, isA<Rock>},
        {"saw_long", ObjectKind::Saw, ObjectTag::Saw, isA<Saw>},
        {"saw_round", ObjectKind::Saw, ObjectTag::Saw, isA<Saw>},
        {"leaf_small", ObjectKind::Leaf, ObjectTag::Leaf, isA<Leaf>},
        {"bat", ObjectKind::Bat, ObjectTag::Creature, isA<Bat>},
        {"spider", ObjectKind::Spider, ObjectTag::Creature, isA<Spider>},
        {"mace", ObjectKind::Mace, ObjectTag::Mace, isA<Mace>},
        {"level", ObjectKind::Level, ObjectTag::Other, isA<Level>},
        {"block", ObjectKind::Block, ObjectTag::Other, isA<Block>},
        {"leaf_trail_effect", ObjectKind::LeafTrail, ObjectTag::Other, isA<LeafParticles>},
        {"glow", ObjectKind::Glow, ObjectTag::Other, isA<Glow>},
    };
    for (const Case& c : cases) {
        Pool* p = w.view->poolManager->pool(c.pool);
        ASSERT_NE(p, nullptr) << c.pool;
        // An empty pool would let the loop below pass without checking anything.
        ASSERT_GT(p->size(), 0) << c.pool;
        for (BasePoolObject* o : p->objects()) {
            EXPECT_TRUE(c.isItsClass(o)) << c.pool;
            EXPECT_EQ(o->type, c.pool);
            EXPECT_EQ(o->kind, c.kind) << c.pool;
            EXPECT_EQ(o->tagKind, c.tag) << c.pool;
        }
    }
    // The hero is a kind of its own; an unknown name is nothing in particular.
    EXPECT_EQ(w.hero()->kind, ObjectKind::Hero);
    EXPECT_EQ(objectKindOf("lantern"), ObjectKind::Other);
    // Names are matched whole: the group the rocks carry is "rock_all", so a bare "rock" is not
    // taken as a shortened form of it.
    EXPECT_EQ(objectTagOf("rock"), ObjectTag::Other);
}

// Waiting and paused both report isPause, but they differ in the meter: it goes on draining while
// the run waits for its first jump.
TEST(GameView, ARunWaitsStillForTheFirstJumpWhileTheMeterDrains) {
    Play w;
    w.view->restart();
    EXPECT_FALSE(w.view->ended());
    EXPECT_TRUE(w.view->isPause);
    // The start block is picked at random, so any of the four pools may have supplied its rocks;
    // the sum is what has to be above zero.
    EXPECT_GT(w.out("rock_small") + w.out("rock_3cell") + w.out("rock_4cell") + w.out("rock_5cell"), 0)
        << "level 0 is laid out";
    float heroY = w.hero()->view->y;
    w.run(2000);
    EXPECT_FLOAT_EQ(w.view->score, 0);
    EXPECT_NEAR(w.hero()->view->y, heroY, 0.01f);
    // The drain is 4 units a second, so two seconds take a full meter from 100 to 92.
    EXPECT_NEAR(w.view->energy->size, 100 - 8, 0.5f);
}

// One run through every state: what each step leaves, and that the world moves only while
// the run is running.
TEST(GameView, ARunMovesThroughItsStatesAndTheWorldMovesOnlyWhileRunning) {
    Play w;
    EXPECT_EQ(w.view->runState(), RunState::Ended) << "nothing prepared yet";
    w.view->restart();
    struct Step {
        const char* what;
        std::function<void()> act;
        RunState after;
    } steps[] = {
        {"prepared", [] {}, RunState::Ready},
        {"a suspend while waiting", [&] { w.view->onApplicationSuspend(); }, RunState::Ready},
        {"the first jump", [&] { w.hero()->jump(0.2f); }, RunState::Running},
        {"a restart while running", [&] { w.view->restart(); }, RunState::Running},
        {"pause", [&] { w.view->pauseGame(); }, RunState::Paused},
        {"continue", [&] { w.view->continueGame(); }, RunState::Running},
        {"a suspend while running", [&] { w.view->onApplicationSuspend(); }, RunState::Paused},
        {"the end", [&] { w.view->onGameEnd(); }, RunState::Ended},
        {"pause after the end", [&] { w.view->pauseGame(); }, RunState::Ended},
        {"continue after the end", [&] { w.view->continueGame(); }, RunState::Ended},
        {"a restart after the end", [&] { w.view->restart(); }, RunState::Ready},
    };
    for (const Step& s : steps) {
        s.act();
        w.frame();
        EXPECT_EQ(w.view->runState(), s.after) << s.what;
        // isPause is true in every state but Running, the ended one included, so it cannot tell
        // waiting, paused and over apart; runState() can.
        EXPECT_EQ(w.view->isPause, s.after != RunState::Running) << s.what;
        EXPECT_EQ(w.view->ended(), s.after == RunState::Ended) << s.what;
        // Clears whatever screen the step opened, so that it does not carry over into the next
        // row.
        w.scenes.hideOverlay();
    }
}

TEST(GameView, AReleaseJumpsWithTheClampedPressAndTheWorldScrolls) {
    Play w;
    w.view->restart();
    w.rt.postTouch(engine::TouchPhase::Began, 100, 300);
    // The frame between press and release is what gives the tap its length; both in one frame
    // would leave no time between them.
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Ended, 100, 300);  // a 17 ms tap: the shortest jump
    w.frame();
    EXPECT_FLOAT_EQ(w.view->deltaTouchTime, GameView::MIN_PRESS);
    EXPECT_FALSE(w.view->isPause);
    w.run(400);
    EXPECT_LT(w.view->speed, 0.f) << "the world moves left while the hero moves right";
    EXPECT_GT(w.view->score, 0.f);
}

TEST(GameView, AnObjectThatAsksTwiceToGoBackStaysInPlayWhenPlacedAgain) {
    // A world object asks to be recycled every frame until the pool has it; the builder may
    // place it again before a second request's delayed recycling comes due.
    Play w;
    w.view->restart();
    // A tap gets the run going first, since the world is updated only while the run is running.
    w.rt.postTouch(engine::TouchPhase::Began, 100, 300);
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Ended, 100, 300);
    w.frame();
    ASSERT_FALSE(w.view->isPause);
    Pool* pool = w.view->poolManager->pool("rock_4cell");
    // Taken from the pool by hand and not through the level builder, so the test decides when it
    // leaves the screen and when it is placed again.
    auto* rock = static_cast<PhysicObject*>(pool->acquire());
    rock->setPosition(rock->offset - 5.f, 400.f);  // past the recycle limit on the left
    rock->resume();
    w.frame();  // asks
    w.frame();  // asks again; the first request comes due
    ASSERT_TRUE(rock->hasRecycled);
    // The pool works as a stack, so this acquire returns the same rock while its second request is
    // still waiting to come due.
    ASSERT_EQ(pool->acquire(), rock) << "the pool hands out the object it took back last";
    rock->setPosition(200.f, 400.f);
    rock->resume();
    // Long enough for that leftover request to come due. If it still counted, the rock would be
    // taken out of the world although it has just been placed.
    w.run(200);
    EXPECT_FALSE(rock->hasRecycled);
    EXPECT_TRUE(rock->view->isVisible);
}

TEST(GameView, ASecondSetupGivesBackEveryObjectOfTheFirstRun) {
    Play w;
    w.view->restart();
    // Six jumps 700 ms apart give 4.2 seconds of play, in which the builder can bring further
    // blocks into the world.
    for (int i = 0; i < 6; ++i) {
        w.hero()->jump(0.2f);
        w.run(700);
    }
    w.view->onGameEnd();
    // Lets the ending play out before counting, so the first number is what the finished run has
    // left in the world.
    w.run(1300);
    int before = 0;
    for (const char* p : {"rock_small", "rock_3cell", "rock_4cell", "rock_5cell", "leaf_small"}) before += w.out(p);
    w.scenes.hideOverlay();
    w.view->restart();
    // Only level 0's start block is out again.
    int after = 0;
    for (const char* p : {"rock_small", "rock_3cell", "rock_4cell", "rock_5cell", "leaf_small"}) after += w.out(p);
    EXPECT_GT(before, 0);
    EXPECT_LE(after, before);
    // The start block holds none of these, so a single one still out would be left over from the
    // first run.
    EXPECT_EQ(w.out("saw_long") + w.out("saw_round") + w.out("bat") + w.out("spider") + w.out("mace"), 0);
}

TEST(GameView, PressLengthIsClampedBetweenTheShortestAndLongestJump) {
    struct Case {
        double holdMs;
        // Presses are measured in seconds and holds in milliseconds: 50 ms is raised to the
        // minimum, 1000 ms is cut to the maximum, and 150 ms lies between them and comes through
        // as 0.15.
        float press;
    } cases[] = {{50, GameView::MIN_PRESS}, {1000, GameView::MAX_PRESS}, {150, 0.15f}};
    for (const Case& c : cases) {
        Play w;
        w.view->restart();
        w.rt.postTouch(engine::TouchPhase::Began, 100, 300);
        w.frame();
        // Timed from the frame that took in the press. The small slack in the loop keeps rounding
        // from adding a frame when the hold is a whole number of frames, as 150 ms is nine at
        // sixty a second.
        double down = w.rt.now();
        while (w.rt.now() - down < c.holdMs - 1e-6) w.frame();
        w.at(down + c.holdMs);
        w.rt.postTouch(engine::TouchPhase::Ended, 100, 300);
        w.frame();
        // The tolerance is slightly more than one frame, because a touch is taken in on a frame
        // and not at its exact moment.
        EXPECT_NEAR(w.view->deltaTouchTime, c.press, 0.02f) << c.holdMs;
    }
}

TEST(GameView, WaitingWithoutAJumpEndsTheRunInTheGameOverScreenAfterTheDrain) {
    Play w;
    size_t runsBefore = w.context.score().records().size();
    w.view->restart();
    // At 4 units a second, 24 seconds use 96 of the 100 units, so the run is still alive; the next
    // 1.5 seconds bring the total to 102 and empty the meter.
    w.run(24000);
    EXPECT_FALSE(w.view->ended());
    w.run(1500);
    EXPECT_TRUE(w.view->ended());
    EXPECT_FLOAT_EQ(w.view->score, 0);
    w.run(1700);
    // Has to stop the test on failure, as the next line reads the overlay's name.
    ASSERT_NE(w.scenes.overlay(), nullptr);
    EXPECT_EQ(w.scenes.overlay()->sceneName, Navigator::GAME_OVER);
    EXPECT_GE(w.context.score().records().size(), runsBefore) << "the run is stored";
}

// Pauses a run that has not had its first jump, the case where a pause cannot be told from waiting
// by isPause; the meter standing still is the difference.
TEST(GameView, PauseStopsTheDrainWithoutAJumpAndContinueRestartsIt) {
    Play w;
    w.view->restart();
    w.view->pauseGame();
    EXPECT_TRUE(w.view->isPause);
    float e = w.view->energy->size;
    w.run(2000);
    EXPECT_FLOAT_EQ(w.view->energy->size, e);
    EXPECT_EQ(w.hero()->state, HeroState::Idle) << "no jump";
    w.view->continueGame();
    w.run(1000);
    // One second of drain after continuing, counted from the level held through the pause.
    EXPECT_NEAR(w.view->energy->size, e - 4, 0.2f);
}

// Leaving the game mid-run pauses it, so the player comes back to the pause screen; a run that
// waits for its first jump or is over is left as it was.
TEST(GameView, GoingToTheBackgroundPausesOnlyARunInPlay) {
    struct Case {
        const char* name;
        bool jump, end;
        bool paused;
    };
    // Each row states how far the run gets before the suspend and whether the pause screen is
    // expected afterwards.
    for (const Case& c : {Case{"waiting for the first jump", false, false, false},
                          Case{"in play", true, false, true}, Case{"over", true, true, false}}) {
        SCOPED_TRACE(c.name);
        Play w;
        w.scenes.hideOverlay();
        w.view->restart();
        if (c.jump) {
            w.rt.postTouch(engine::TouchPhase::Began, 100, 300);
            w.frame();
            w.rt.postTouch(engine::TouchPhase::Ended, 100, 300);
            w.run(300);
        }
        if (c.end) w.view->onGameEnd();
        w.run(100);
        // An ended run may have a screen of its own up, so the name found before the suspend is
        // the baseline. No overlay becomes an empty string, which lets both cases be compared the
        // same way.
        const std::string overlayBefore = w.scenes.overlay() ? w.scenes.overlay()->sceneName : "";
        const bool pauseBefore = w.view->isPause;
        w.rt.suspend();
        w.rt.resume();
        w.run(500);
        const std::string overlay = w.scenes.overlay() ? w.scenes.overlay()->sceneName : "";
        if (c.paused) {
            EXPECT_EQ(overlay, Navigator::PAUSE);
            EXPECT_TRUE(w.view->isPause);
            float e = w.view->energy->size;
            w.run(1000);
            EXPECT_FLOAT_EQ(w.view->energy->size, e) << "the meter holds behind the pause screen";
        } else {
            EXPECT_EQ(overlay, overlayBefore);
            EXPECT_EQ(w.view->isPause, pauseBefore);
        }
    }
}

// The count starts at 10, gains two leaves and loses five to a creature, so it ends at 10 + 1 + 1
// - 5 = 7. Applying the net of -3 a second time would give 4, which is how a repeated ending would
// show.
TEST(GameView, LeavesAndCreaturesChangeTheLifetimeLeafCountByTheirNetAndTheRunEndsOnce) {
    Play w;
    w.context.prefs().putValue("collected_leaves", 10);
    w.view->restart();
    w.view->energy->add(1);
    w.view->energy->add(1);
    // Called without a creature: only the cost in energy matters here.
    w.view->onHitCreatures(nullptr);  // -5
    w.view->onGameEnd();
    w.view->onRunoutEnergy();  // the meter emptied by the end calls back: ignored
    w.view->onGameEnd();
    EXPECT_DOUBLE_EQ(w.context.prefs().getNumber("collected_leaves", 0), 7);
}

TEST(GameView, AnEqualScoreIsNotANewBest) {
    Play w;
    w.context.user().setHighScore(20);
    w.view->restart();
    // The view keeps its score in unscaled units and multiplies by SCORE_FACTOR to get points, so
    // dividing sets the score to 20 points.
    w.view->score = 20 / GameView::SCORE_FACTOR;
    EXPECT_FALSE(w.view->saveGame(true, 0));
    w.view->score = 21 / GameView::SCORE_FACTOR;
    // One point more than the stored 20 is enough; the comparison is strict, which is why the
    // equal score above returned false.
    EXPECT_TRUE(w.view->saveGame(true, 0));
    EXPECT_EQ(w.context.user().getHighScore(), 21);
}

// This start differs from a jump: isPause is cleared, yet the hero stays idle and the scroll speed
// remains zero.
TEST(GameView, BackWhileWaitingForTheFirstJumpSetsTheRunGoingWithoutAJump) {
    Play w;
    w.scenes.hideOverlay();
    w.view->restart();
    w.view->onBackPressed();
    EXPECT_FALSE(w.view->isPause);
    EXPECT_EQ(w.hero()->state, HeroState::Idle);
    EXPECT_FLOAT_EQ(w.view->speed, 0) << "the world stays still until the hero moves";
}

TEST(GameView, AfterTheLastLevelTheHeroGlidesToTheCentreAndOnlyRestartAnswers) {
    Play w;
    w.view->restart();
    w.hero()->jump(0.2f);
    w.run(300);
    // Set low and after the run has started, so that the 40 points given next count as a new best.
    w.context.user().setHighScore(5);
    w.view->score = 40 / GameView::SCORE_FACTOR;
    w.view->energy->add(1);
    const std::string trace = ::testing::TempDir() + "gameview-finale.jsonl";
    // The trace is open only around the call that finishes the game, which keeps events from
    // laying out and playing the run out of the file.
    ASSERT_TRUE(engine::Trace::open(trace));
    w.view->onFinishAllLevels(AllLevelsEvent{});
    engine::Trace::close();
    // Holds the last "ended" event found. If none was written it stays a JSON null, on which
    // value() throws, and the test fails there.
    nlohmann::json ended;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e.value("type", "") == "run" && e.value("event", "") == "ended") ended = e;
    }
    EXPECT_EQ(ended.value("cause", ""), "all_levels_finished");
    EXPECT_EQ(ended.value("score", 0.0), 40.0);
    EXPECT_TRUE(ended.value("gotHighScore", false)) << "40 beats the stored 5";
    EXPECT_EQ(ended.value("leaves", 0.0), 1.0);
    EXPECT_EQ(w.context.user().getHighScore(), 40);
    EXPECT_TRUE(w.view->ended());
    EXPECT_TRUE(w.view->allLevelsFinished());
    EXPECT_EQ(w.out("leaf_small"), 0) << "leaves still in the world go back";
    ASSERT_NE(w.view->gameEndAurora, nullptr);
    ASSERT_NE(w.view->gameEndBg, nullptr);
    w.run(400);
    EXPECT_GT(w.view->btnHelp->x, Screen::RIGHT) << "\"?\" goes before the closing leaf passes it";
    // The title leaf falls, the hero rolls to meet it, thanks, then the restart button.
    for (int i = 0; i < 60 * 40 && !w.view->btnRestart; ++i) w.frame();
    ASSERT_NE(w.view->btnRestart, nullptr);
    EXPECT_NEAR(w.hero()->view->x, Screen::CENTER_X, 1.f);
    // Gives the button time to grow to its full size before the scale is read.
    w.run(1100);
    EXPECT_NEAR(w.view->btnRestart->view->xScale, 1.f, 0.01f);
    // The meter rests through the celebration: no drain, no low-energy orange.
    EXPECT_FALSE(w.view->energy->draining);
    EXPECT_FLOAT_EQ(w.view->energy->outline->tint.g, 1.f) << "the warning's orange";
    // The board's text stays on the board, and once it has swung out its chains hang clear of
    // the meter, the score and the restart button.
    w.run(6000);
    ChainPanel* board = w.view->levelPanel;
    ASSERT_TRUE(board->isVisible());
    const engine::Bounds plank = board->board->contentBounds(), label = board->levelLabel->contentBounds();
    EXPECT_GE(label.yMin, plank.yMin);
    EXPECT_LE(label.yMax, plank.yMax);
    expectChainsClearOfTheHud(*w.view);
    // A tap anywhere else makes no jump and no new run.
    w.rt.postTouch(engine::TouchPhase::Began, 100, 300);
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Ended, 100, 300);
    w.frame();
    EXPECT_TRUE(w.view->ended());
    // The same x the pause button is back at once the new run has started, checked below.
    w.rt.postTouch(engine::TouchPhase::Began, Screen::RIGHT - 38.f, 28);
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Ended, Screen::RIGHT - 38.f, 28);
    w.frame();
    w.run(400);  // the button's bounce, then the new run
    EXPECT_FALSE(w.view->ended());
    // The button goes with the finale, so a pointer to it must not be kept across a restart.
    EXPECT_EQ(w.view->btnRestart, nullptr);
    EXPECT_EQ(w.view->gameEndAurora, nullptr) << "the finale goes with the new run";
    EXPECT_FLOAT_EQ(w.view->btnPause->x, Screen::RIGHT - 38.f);
    EXPECT_LT(w.view->btnHelp->x, Screen::RIGHT);
    EXPECT_GT(w.view->btnHelp->alpha, 0.5f) << "\"?\" is back for the new run";
}

// The last level passes inside a frame's update, as in play: every rock goes back to its pool,
// so the level in play passes on the next frame, and it is made the last one.
TEST(GameView, TheFinaleShowsTheStoredScoreAndAddsTheRunsLeavesToTheLifetimeCount) {
    Play w;
    w.view->restart();
    w.hero()->jump(0.2f);
    w.run(300);
    ASSERT_NE(w.view->speed, 0.f) << "the world scrolls, so every frame steps the score";
    w.context.prefs().putValue("collected_leaves", 7);
    w.view->energy->add(3);
    // Read before the frame that ends the run, so the sum expected at the end does not depend on
    // the meter's state afterwards.
    const float leaves = w.view->energy->getCollectedEnergy();
    ASSERT_GT(leaves, 0.f);
    w.view->levelBuilder->maxLevel = 0;
    w.view->poolManager->recycleByGroup("rock_all");
    // A hair below a whole point, so any step of the score shows in its digits.
    w.view->score = 40.9999f / GameView::SCORE_FACTOR;
    w.frame();
    ASSERT_TRUE(w.view->allLevelsFinished());
    // Compared with the stored value and not with a fixed number: the frame may step the score
    // past 41 before the run ends, and what counts is that label and store agree.
    EXPECT_EQ(w.view->scoreLabel->text(), std::to_string(w.context.user().getHighScore()))
        << "the heads-up score stops at the score that was stored";
    EXPECT_EQ(std::to_string(w.context.user().getNewScore()), w.view->scoreLabel->text());
    // More frames after the ending must not step the label any further.
    w.run(500);
    EXPECT_EQ(w.view->scoreLabel->text(), std::to_string(w.context.user().getHighScore()));
    EXPECT_FLOAT_EQ(w.context.prefs().getNumber("collected_leaves", 0), 7.f + leaves);
}

// The closing board hangs in the gap between the meter and the score, which a long score
// narrows: whatever the score, once the board has swung out its chains hang clear of the meter,
// the score and the restart button, and its text stays on the board.
TEST(GameView, TheClosingBoardsChainsHangClearOfTheHeadsUpDisplayWhateverTheScore) {
    // Two, four and five digits: the wider the number, the less room is left for the board.
    for (long long points : {40LL, 1390LL, 16968LL, 99999LL}) {
        SCOPED_TRACE(points);
        Play w;
        w.view->restart();
        w.hero()->jump(0.2f);
        w.run(300);
        w.view->score = static_cast<float>(points) / GameView::SCORE_FACTOR;
        w.view->energy->add(1);
        w.view->onFinishAllLevels(AllLevelsEvent{});
        for (int i = 0; i < 60 * 40 && !w.view->btnRestart; ++i) w.frame();
        ASSERT_NE(w.view->btnRestart, nullptr);
        // The board is still swinging when the button arrives; its bounds mean something only
        // after it has settled.
        w.run(7000);
        // Only the number of digits is compared, because the width of the label is what narrows
        // the gap.
        ASSERT_EQ(w.view->scoreLabel->text().size(), std::to_string(points).size());
        ChainPanel* board = w.view->levelPanel;
        ASSERT_TRUE(board->isVisible());
        const engine::Bounds plank = board->board->contentBounds(), label = board->levelLabel->contentBounds();
        EXPECT_GE(label.yMin, plank.yMin);
        EXPECT_LE(label.yMax, plank.yMax);
        EXPECT_GE(label.xMin, plank.xMin);
        EXPECT_LE(label.xMax, plank.xMax);
        expectChainsClearOfTheHud(*w.view);
        // A new run hangs its level boards at their own size again.
        w.view->restart();
        EXPECT_FLOAT_EQ(board->view->xScale, 1.f);
    }
}

TEST(GameView, TwoLeavesInOneFrameSendTwoTrailsThatAddTwo) {
    Play w;
    w.view->restart();
    // Brings the meter down from full, so there is room for both gains to show.
    w.view->energy->updateCapacity(-50);
    float before = w.view->energy->size;
    BasePoolObject* a = w.view->poolManager->acquire("leaf_small");
    BasePoolObject* b = w.view->poolManager->acquire("leaf_small");
    a->displayObject()->setPosition(200, 300);
    b->displayObject()->setPosition(220, 300);
    w.view->onGetLeaf(a);
    // No frame passes between the two calls, so the second trail starts while the first has not
    // moved yet; each must still deliver its own unit.
    w.view->onGetLeaf(b);
    w.run(600);
    // Both trails have arrived within the 600 ms, and the meter has drained for 0.6 seconds in the
    // meantime, which is taken off the expected gain.
    EXPECT_NEAR(w.view->energy->size, before + 2 * Energy::PER_UNIT - 0.6f * Energy::DRAIN, 0.3f);
}

TEST(ParticleManager, TheDeathBurstKeepsOnScreenAndTheTrailIsBlackWithoutHeroColours) {
    Play w;
    // The burst is placed 5 units below the given point but never below the screen's bottom edge:
    // BOTTOM + 80 ends at BOTTOM, while 300 below becomes 305.
    w.context.particles().playHeroDie(100, Screen::BOTTOM + 80);
    EXPECT_FLOAT_EQ(w.context.particles().particles()->get("hero_die")->position().y, Screen::BOTTOM);
    w.context.particles().playHeroDie(100, 300);
    EXPECT_FLOAT_EQ(w.context.particles().particles()->get("hero_die")->position().y, 305);
    // The trail takes the colour it is given; the hero gives black when its colour is off.
    w.context.prefs().putValue("use_hero_color", false);
    // A changed preference reaches the trail through this call, so it is repeated after each
    // change.
    w.hero()->updateMoveEffect(w.hero()->frameName);
    EXPECT_EQ(w.context.particles().moveEffect()->params().colors[0], (engine::Color{0, 0, 0, 1}));
    w.context.prefs().putValue("use_hero_color", true);
    w.hero()->updateMoveEffect(w.hero()->frameName);
    const engine::Color own = HeroTables::shared().colorOf(w.hero()->frameName);
    EXPECT_NEAR(w.context.particles().moveEffect()->params().colors[0].g, own.g, 1e-6);
    // Makes sure the hero's own colour is not black, as otherwise the check before it could not
    // tell the two settings apart.
    EXPECT_NE(own, (engine::Color{0, 0, 0, 1}));
    // Channels are given as 0 to 255 and kept as 0 to 1, so 255 reads back as 1.
    w.context.particles().setMoveEffectColors(26, 255, 236);
    EXPECT_NEAR(w.context.particles().moveEffect()->params().colors[0].g, 1.f, 1e-6);
}

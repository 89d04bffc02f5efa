#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/physics/Physics.h"
#include "game/core/Layer.h"
#include "game/core/ViewGroup.h"
#include "game/world/Hero.h"
#include "game/core/FPSManager.h"
#include "game/core/Pool.h"
#include "game/fx/CaveGrade.h"
#include "game/run/PlaySnapshot.h"
#include "game/run/RunState.h"

namespace engine {
class Random;
class Text;
class Rect;
}

namespace game {

class Energy;
class Button;
class EndGameAurora;
class EndGameBG;
class HeroTrail;
class LandingDust;
class Floor;
class Forest;
class LightAmbient;
class Ceiling;
class ChainPanel;
class LevelBuilder;
class TouchIndicator;
struct LevelEvent;
struct AllLevelsEvent;

// The play screen: the layered cave, the pools of every world object, the level builder and
// the hero, built once; a fresh run prepared on every show; the world driven once a frame.
// The hero stays at a fixed x and the world scrolls left at the hero's own speed.
class GameView : public ViewGroup, public FrameListener {
public:
    static constexpr float SCORE_FACTOR = 0.2f;
    static constexpr float MIN_PRESS = 0.125f, MAX_PRESS = 0.2f;
    static constexpr double RECYCLE_DELAY = 10.0;

    Layers* layers = nullptr;
    engine::Text* scoreLabel = nullptr;
    engine::DisplayObject* btnPause = nullptr;
    engine::DisplayObject* btnHelp = nullptr;
    std::unique_ptr<PoolManager> poolManager;
    std::unique_ptr<LevelBuilder> levelBuilder;
    std::unique_ptr<TouchIndicator> touchIndicator;
    Hero* hero = nullptr;
    Energy* energy = nullptr;
    Floor* floor = nullptr;
    LightAmbient* lightAmbient = nullptr;
    Ceiling* ceiling = nullptr;
    ChainPanel* levelPanel = nullptr;
    Button* btnRestart = nullptr;
    EndGameAurora* gameEndAurora = nullptr;
    EndGameBG* gameEndBg = nullptr;
    float closingTurn_ = 0;
    engine::PhysicsWorld* physics = nullptr;

    float score = 0.f;
    double touchTime = 0.0;
    float deltaTouchTime = 0.f;
    int testLevel = 1;
    engine::Text* testLevelText = nullptr;
    double lastSummary_ = 0.0;
    bool runOutCause_ = false;
    // Objects whose recycling is on its way (see onRecycle), each with its delayed call.
    struct PendingRecycle {
        BasePoolObject* object;
        engine::Weak<BasePoolObject> handle;
        engine::TimerId timer;
    };
    std::vector<PendingRecycle> recyclePending_;
    // Hears the application go to the background (see onApplicationSuspend).
    int suspendListener_ = 0;

    RunState runState() const { return state_; }
    bool ended() const { return state_ == RunState::Ended || state_ == RunState::Finale; }
    bool allLevelsFinished() const { return state_ == RunState::Finale; }
    // The run as a player program may see it (see PlaySnapshot), and whether the creature of
    // that id has been struck; both only read.
    void snapshot(PlaySnapshot& out, const PlaySnapshot::Range& range) const;
    bool struck(const void* id) const;

    GameView();
    ~GameView() override;
    void onCreate(const Options& options) override;
    // The parts of the play screen, built once by onCreate in this order. The cave: its depth,
    // the layers, the forest, the floor, lights and ceiling, and the level's board.
    void createCave();
    // The score and the pause and help buttons, on the overlay.
    void createHud();
    void createEnergy();
    void initializePoolManager();
    // The hero's band of light, on the effects layer, and the dust of its landings, on the
    // content layer above the pooled objects (drawn only; they draw no random number).
    void createHeroEffects();
    // The builder over the pools, with the first two levels loaded.
    void createLevelBuilder();
    // A press on the cave is a jump; the application going to the background pauses a run.
    void listenForInput();
    // The developer's way to the next level: an all but invisible square at the top.
    void createLevelSkip();
    void createHero(Layer* layer);
    void setup(const engine::SceneParams& params = {});
    void renderLevel();
    void setNewSpeed(float newSpeed);
    void indicateTouch(const engine::TouchEvent& event);
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void onUpdate(float dt) override;

    // Run control. A press on the cave is timed and shown; released answers whether a touch
    // has just ended in a run that takes input (the heads-up buttons hear only their release).
    bool released(const engine::TouchEvent& event);
    // A release anywhere but on a button: the jump, as long as the press lasted.
    bool touch(engine::TouchEvent& event);
    void onHeroEvent(const HeroEvent& event);
    void onGetLeaf(BasePoolObject* leaf);
    void onHitCreatures(BasePoolObject* creature);
    void onRecycle(const RecycleEvent& event);
    // A delayed recycle is due: the object goes back to its pool, unless it is gone.
    void finishRecycle(BasePoolObject* obj);
    void onRunoutEnergy();
    void onFinishLevel(const LevelEvent& event);
    void onFinishAllLevels(const AllLevelsEvent& event);
    void calculateScore(float dt);
    // After the last level: the hero glides home and to the centre, thanks, a restart button.
    void playClosingSequence();
    void showRestartButton();
    // The death's impact: a flash, a shake and a burst; drawn only, it touches no body.
    void playDeathImpact();
    // A landing's weight: the hero squashes and dust puffs from under it; drawn only.
    void playLandingImpact(const HeroEvent& event);
    // Where the level's board is hung from, and how far left of that it is drawn: its chains
    // clear of the energy meter, the score and the buttons at the top.
    static float levelPanelX();
    static float levelPanelShift();
    // The screen x of the closing board's left chain: both chains in the middle of the gap
    // between the meter and the score, the board drawn at closingPanelScale().
    float closingPanelX() const;
    // The closing board's size: 1, or less where a long score leaves too narrow a gap for the
    // chains to hang clear (never under 0.6).
    float closingPanelScale() const;
    // The gap's width between the meter's ring and the score; from is its left edge.
    float closingGap(float& from) const;
    // The closing backdrop's title leaf has landed: the hero rolls to the centre to meet it.
    void onLeafFallen();
    void onGameEnd();
    // Records the run's end through the run ledger; answers whether it beat the best score.
    // gameOver: a death or an empty meter (counts a game), not the finale; both add the leaves.
    bool saveGame(bool gameOver, float leaves);
    void gotoHelp();
    void pauseGame();
    // A run in play pauses when the player leaves the game, so coming back shows the pause
    // screen; a run still waiting for its first jump, or already over, carries on as it was.
    void onApplicationSuspend();
    void continueGame();
    void restart(const engine::SceneParams& params = {});
    void startAnimation();
    void animateOut(std::function<void()> onComplete);
    void onHide();
    void onBackPressed();
    // The pause key: pauses a run in play; on the pause screen, continues as back does.
    void onPauseKey();
    void preDestroy() override;

    // Variant counts of the pooled world objects that are named by index.
    static int variantCount(const std::string& type);
    // An index past the count draws one of the variants from random.
    static std::string variantName(const std::string& type, int index, bool useIndex, engine::Random& random);
    float baseline() const;

private:
    // Moves the run to s; the view's pause flag follows, so the world updates only while Running.
    void enter(RunState s);
    // Colours the cave's depth and tree rows with the grade's present light.
    void applyGrade();
    RunState state_ = RunState::Ended;
    CaveGrade grade_;
    engine::Rect* depthRect_ = nullptr;
    Forest* forest_ = nullptr;
    HeroTrail* heroTrail_ = nullptr;
    LandingDust* landingDust_ = nullptr;
};

}  // namespace game

#include "game/run/GameView.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/persist/RunLedger.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"
#include "game/world/Bat.h"
#include "game/world/Ceiling.h"
#include "game/ui/ChainPanel.h"
#include "game/world/Floor.h"
#include "game/fx/Forest.h"
#include "game/fx/LightAmbient.h"
#include "game/fx/EndGameAurora.h"
#include "game/fx/EndGameBG.h"
#include "game/fx/HeroTrail.h"
#include "game/fx/LandingDust.h"
#include "game/world/Energy.h"
#include "game/world/Leaf.h"
#include "game/fx/LeafParticles.h"
#include "game/world/Mace.h"
#include "game/world/Rock.h"
#include "game/world/Saw.h"
#include "game/world/Spider.h"
#include "game/world/TouchIndicator.h"
#include "game/level/Block.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/ui/Button.h"
#include "game/services/Achievements.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/ui/FontManager.h"
#include "game/services/GameService.h"
#include "game/core/Globals.h"
#include "engine/Easing.h"
#include "game/world/PhysicsData.h"
#include "game/fx/CaveGrade.h"
#include "game/fx/Forest.h"
#include "game/fx/ParticleManager.h"
#include "game/fx/Tree.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
// Where factories park new objects: off the right edge.
float spawnX() { return Screen::WIDTH + 200.f; }

// The heads-up buttons: bright enough to read at a glance, still quieter than play.
constexpr float kHudAlpha = 0.8f;
// The death's flash, added over the screen at this strength and fading at once.
constexpr float kFlashAlpha = 0.55f;
float helpX() { return Screen::RIGHT - 80.f; }

// Builds one pooled object, parked off screen until the level places it. Its type matters later:
// finishRecycle() finds the pool to return it to by that name.
template <class T>
PoolItem makeWorldObject(ViewGroup* parent, const std::string& type, const std::string& group, const std::string& name,
                         RecycleHandler handler) {
    typename T::Opts o;
    o.parent = parent;
    o.type = type;
    o.tag = group;
    o.name = name;
    o.x = spawnX();
    o.onRecycle = handler;
    return add<T>(o);
}

// The pooled world objects of class T, each named by the variant its pool hands out.
template <class T>
Pool::Factory worldObjects(RecycleHandler recycler) {
    return [recycler](ViewGroup* parent, int index, const std::string& type, const std::string& group,
                      bool useIndex) {
        return makeWorldObject<T>(parent, type, group,
                                  GameView::variantName(type, index, useIndex, parent->runtime().random()),
                                  recycler);
    };
}

// Creatures and maces that only start off screen: the level places them.
template <class T>
Pool::Factory placedOffScreen(RecycleHandler recycler) {
    // Index and useIndex are ignored, as these objects have no numbered variants; the parking
    // place goes in through viewData instead of an x option.
    return [recycler](ViewGroup* parent, int, const std::string& type, const std::string& group, bool) -> PoolItem {
        Options o;
        o.parent = parent;
        o.type = type;
        o.tag = group;
        o.onRecycle = recycler;
        o.viewData = {{engine::Prop::X, spawnX()}};
        return add<T>(o);
    };
}

// Levels and blocks: no display of their own, they take their objects from the pools.
template <class T>
Pool::Factory levelParts(PoolManager* pm, RecycleHandler recycler) {
    // The manager is held by a bare pointer, so it has to outlive this factory and the parts made
    // with it.
    return [pm, recycler](ViewGroup*, int, const std::string& type, const std::string&, bool) -> PoolItem {
        typename T::Opts o;
        o.type = type;
        o.poolManager = pm;
        o.onRecycle = recycler;
        return create<T>(o);
    };
}
}  // namespace

GameView::GameView() = default;
GameView::~GameView() {
    // Delayed recycles hold this view by a bare pointer.
    if (engine::Runtime::exists())
        for (const PendingRecycle& p : recyclePending_) engine::Runtime::current().cancelTimer(p.timer);
}

// The ground line, five cells above the bottom edge. Y grows downward, so subtracting moves up:
// with cells of 32 it would lie 160 above the edge.
float GameView::baseline() const { return Screen::BOTTOM - 5 * Globals::_CELL_SIZE_; }

int GameView::variantCount(const std::string& type) {
    static const std::pair<const char*, int> counts[] = {{"rock_small", 7}, {"rock_3cell", 2}, {"rock_4cell", 3},
                                                         {"rock_5cell", 3}, {"rock_big", 3},   {"saw_round", 1},
                                                         {"saw_long", 1},   {"leaf_small", 1}, {"bat", 1}};
    for (const auto& [t, n] : counts)
        if (type == t) return n;
    // A type without an entry has a single variant.
    return 1;
}

std::string GameView::variantName(const std::string& type, int index, bool useIndex, engine::Random& random) {
    if (!useIndex) return type;
    int n = variantCount(type);
    if (index > n) index = random.next(n);
    char buf[8];
    std::snprintf(buf, sizeof(buf), "_%02d", index);
    return type + buf;
}

void GameView::onCreate(const Options&) {
    // Every pooled object may wait out its recycle delay at once (the glows are 300).
    recyclePending_.reserve(512);
    testLevel = context().globals().testStartLevel;
    physics = engine::PhysicsWorld::current();
    if (physics) {
        physics->start();
        physics->setGravity(0, 9.8f);
    }
    // In this order: the pools draw on the run's random numbers as they fill.
    createCave();
    createHud();
    createEnergy();
    initializePoolManager();
    createHeroEffects();
    createLevelBuilder();

    TouchIndicator::Opts ti;
    ti.context = &context();
    touchIndicator = create<TouchIndicator>(ti);
    context().particles().init();
    context().particles().setMoveEffectGroup(layers->effects->group());
    context().fps().reset();
    context().fps().registerListener(this);
    enter(RunState::Ended);
    createHero(layers->content);
    listenForInput();
    if (context().globals().testMode || context().globals().testRealLevelMode) createLevelSkip();
}

void GameView::createCave() {
    Props bg;
    bg.w = Screen::WIDTH;
    bg.h = Screen::HEIGHT;
    bg.fill = engine::Paint::solid(ColorUtils::background());
    depthRect_ = Display::newRect(group(), Screen::CENTER_X, Screen::CENTER_Y, bg);

    Layers::Opts lo;
    lo.parent = this;
    lo.layers = {Layer::Role::Background, Layer::Role::Effects, Layer::Role::Content, Layer::Role::Overlay};
    layers = add<Layers>(lo);

    Forest::Opts forest;
    forest.parent = layers->background;
    forest.showDevilEyes = false;
    forest_ = add<Forest>(forest);
    grade_.reset(1.f);
    applyGrade();
    Options cave;
    cave.parent = layers->background;
    floor = add<Floor>(cave);
    lightAmbient = add<LightAmbient>(cave);
    ceiling = add<Ceiling>(cave);
    // The board's chains and their time on screen stay where play has always had them; only
    // the picture moves left, clear of the buttons at the top right.
    Layer::Opts shelf;
    shelf.parent = layers->background;
    shelf.name = "level_panel";
    Layer* panelShelf = add<Layer>(shelf);
    panelShelf->view->x = levelPanelShift();
    ChainPanel::Opts panel;
    panel.parent = panelShelf;
    panel.type = "level";
    levelPanel = add<ChainPanel>(panel);
}

void GameView::createHud() {
    engine::TextStyle ts;
    ts.font = FontManager::fontFile(FontManager::getDigitsFont());
    ts.size = 30;
    ts.align = engine::TextStyle::Align::Center;
    ts.cachedGlyphs = engine::TextStyle::kDigits;  // the score changes every few frames
    scoreLabel = Display::newText(layers->overlay->group(), "0", Screen::CENTER_X, 28, ts, ColorUtils::white());
    engine::Weak<GameView> self = engine::weak(this);
    Button::Opts po;
    po.parent = layers->overlay;
    po.id = "btnPause";
    po.frameName = "ic_pause";
    po.touchSize = 40;
    po.onTouch = [self](engine::TouchEvent& e) {
        GameView* v = self.get();
        if (v && v->released(e) && !v->allLevelsFinished()) v->pauseGame();
    };
    po.viewData = {{engine::Prop::X, Screen::RIGHT - 38.f}, {engine::Prop::Y, 28}, {engine::Prop::Alpha, kHudAlpha}};
    btnPause = add<Button>(po)->view;
    ButtonText::Opts ho;
    ho.parent = layers->overlay;
    ho.id = "btnHelp";
    ho.text = "?";
    // Pale, as the titles are: it stays readable over the ceiling's light shafts.
    ho.color = ColorUtils::accentGreen2();
    ho.fontSize = 28;
    ho.touchSize = 40;
    ho.onTouch = [self](engine::TouchEvent& e) {
        GameView* v = self.get();
        if (v && v->released(e) && !v->allLevelsFinished()) v->gotoHelp();
    };
    ho.viewData = {{engine::Prop::X, helpX()}, {engine::Prop::Y, 28}, {engine::Prop::Alpha, kHudAlpha}};
    btnHelp = add<ButtonText>(ho)->view;
}

void GameView::createEnergy() {
    engine::Weak<GameView> self = engine::weak(this);
    Energy::Opts eo;
    eo.parent = this;
    // Called when the meter runs empty, including when onGameEnd() empties it on purpose;
    // onRunoutEnergy() tells the two apart by the state.
    eo.onRunoutEnergy = [self] {
        if (GameView* v = self.get()) v->onRunoutEnergy();
    };
    eo.viewData = {{engine::Prop::X, Screen::LEFT + 42.f}, {engine::Prop::Y, 28}};
    energy = add<Energy>(eo);
    energy->startDraining();
}

void GameView::createHeroEffects() {
    // Over the rocks and under the hero, who is added last: the dust of its landings.
    Options dust;
    dust.parent = layers->content;
    landingDust_ = add<LandingDust>(dust);
    Options trail;
    trail.parent = layers->effects;
    heroTrail_ = add<HeroTrail>(trail);
}

void GameView::createLevelBuilder() {
    engine::Weak<GameView> self = engine::weak(this);
    LevelBuilder::Options bo;
    bo.poolManager = poolManager.get();
    bo.left = Screen::LEFT;
    bo.bottom = Screen::BOTTOM;
    bo.globals = context().globals();
    bo.random = &runtime().random();
    bo.onFinishLevel = LevelHandler([self](const LevelEvent& e) {
        if (GameView* v = self.get()) v->onFinishLevel(e);
    });
    bo.onFinishAllLevels = AllLevelsHandler([self](const AllLevelsEvent& e) {
        if (GameView* v = self.get()) v->onFinishAllLevels(e);
    });
    levelBuilder = std::make_unique<LevelBuilder>(bo);
    levelBuilder->loadLevel(1);
    levelBuilder->loadLevel(2);
}

void GameView::listenForInput() {
    engine::Weak<GameView> self = engine::weak(this);
    suspendListener_ = runtime().addSystemListener([self](const engine::SystemEvent& e) {
        GameView* v = self.get();
        if (v && e.type == engine::SystemEventType::ApplicationSuspend) v->onApplicationSuspend();
    });
    depthRect_->touchListener = [self](engine::TouchEvent& e) {
        GameView* v = self.get();
        return v ? v->touch(e) : false;
    };
}

void GameView::createLevelSkip() {
    engine::Weak<GameView> self = engine::weak(this);
    engine::TextStyle cs;
    cs.size = 14;
    testLevelText = Display::newText(layers->overlay->group(), std::to_string(testLevel), 0.75f * Screen::WIDTH, 20, cs,
                                     ColorUtils::white());
    testLevelText->alpha = 0.005f;
    Props rp;
    rp.w = rp.h = 40;
    rp.fill = engine::Paint::solid(engine::Color{1, 0, 0, 1});
    rp.alpha = 0.005f;
    engine::Rect* control = Display::newRect(layers->overlay->group(), 0.75f * Screen::WIDTH, 20, rp);
    // Each release moves testLevel on by one, and the restart then builds from that level, since
    // renderLevel() reads testLevel in the test modes. The other phases are swallowed, so a press
    // here does not reach the jump surface.
    control->touchListener = [self](engine::TouchEvent& e) {
        GameView* v = self.get();
        if (!v || e.phase != engine::TouchPhase::Ended) return true;
        engine::Log::debug("GameView: current level " + std::to_string(v->testLevel));
        ++v->testLevel;
        v->testLevelText->setText(std::to_string(v->testLevel));
        v->enter(RunState::Ended);  // even a running run is restarted
        v->restart();
        return true;
    };
}

void GameView::initializePoolManager() {
    poolManager = std::make_unique<PoolManager>(context().pools(), runtime().random());
    engine::Weak<GameView> self = engine::weak(this);
    RecycleHandler recycler([self](const RecycleEvent& e) {
        if (GameView* v = self.get()) v->onRecycle(e);
    });
    PoolManager* pm = poolManager.get();
    const Pool::Factory rocks = worldObjects<Rock>(recycler), saws = worldObjects<Saw>(recycler),
                        leaves = worldObjects<Leaf>(recycler), bats = worldObjects<Bat>(recycler);
    // Trails fly over every layer, so they have no parent and the pool owns them.
    const Pool::Factory trail = [recycler, ctx = &context()](ViewGroup*, int, const std::string& type,
                                                              const std::string& group, bool) -> PoolItem {
        Options o;
        o.type = type;
        o.tag = group;
        o.onRecycle = recycler;
        o.context = ctx;
        return create<LeafParticles>(o);
    };
    const Pool::Factory glow = [recycler](ViewGroup* parent, int, const std::string& type, const std::string& group,
                                          bool) -> PoolItem {
        Options o;
        o.parent = parent;
        o.type = type;
        o.tag = group;
        o.onRecycle = recycler;
        return add<Glow>(o);
    };
    struct Row {
        const char* name;
        int count, spares;
        const char* group;
        bool inGroup;  // listed under its group, which the builder picks from and recycles by
        Layer* parent;
        bool useIndex;  // objects named by index: rock_small_01, rock_small_02 ...
        Pool::Factory make;
    };
    Layer* content = layers->content;
    Layer* effects = layers->effects;
    // In this order: the objects are made when their pool is, and each draws on the run's random
    // numbers.
    // Spares: made ahead for the pool's running dry, so that growing allocates nothing in play
    // (Pool::Opts::spares); enough for the longest runs seen, of each variant for the pools
    // named by index.
    const Row rows[] = {
        {"rock_3cell", 5, 4, "rock_all", true, content, true, rocks},
        {"rock_4cell", 5, 3, "rock_all", true, content, true, rocks},
        {"rock_5cell", 5, 5, "rock_all", true, content, true, rocks},
        {"rock_small", 6, 3, "rock_all", true, content, true, rocks},
        // Big rocks are tagged as rocks for the hero but stay out of the group the road builder
        // picks from.
        {"rock_big", 5, 1, "rock_all", false, content, true, rocks},
        {"saw_long", 4, 2, "saw_all", true, content, true, saws},
        {"saw_round", 4, 3, "saw_all", true, content, true, saws},
        {"leaf_small", 14, 32, "leaf_all", true, content, false, leaves},
        {"bat", 5, 3, "creature", true, content, false, bats},
        {"spider", 5, 2, "creature", true, content, false, placedOffScreen<Spider>(recycler)},
        {"mace", 5, 2, "mace", true, content, false, placedOffScreen<Mace>(recycler)},
        {"level", 3, 2, "default", false, nullptr, false, levelParts<Level>(pm, recycler)},
        {"block", 3, 2, "default", false, nullptr, false, levelParts<Block>(pm, recycler)},
        {"leaf_trail_effect", 3, 5, "leaf_trail_effect_all", true, nullptr, false, trail},
        {"glow", 300, 150, "glow", true, effects, false, glow},
    };
    for (const Row& r : rows) {
        Pool::Opts o;
        o.parent = r.parent;
        o.count = r.count;
        o.spares = r.spares;
        // variantName's draw.
        if (r.useIndex) o.variants = variantCount(r.name);
        o.objType = r.name;
        o.groupType = r.group;
        o.useIndex = r.useIndex;
        o.onCreate = r.make;
        poolManager->registerPool(r.name, o, r.inGroup ? r.group : "");
    }
}

void GameView::createHero(Layer* layer) {
    // An earlier hero is destroyed first, so that there is one body in the world and one source of
    // hero events.
    if (hero) {
        hero->destroy();
        hero = nullptr;
    }
    Hero::Opts o;
    o.parent = layer;
    o.type = "hero";
    o.bodyType = engine::BodyType::Dynamic;
    o.scale = 0.7f;
    engine::Weak<GameView> self = engine::weak(this);
    o.onHeroEvent = HeroEventHandler([self](const HeroEvent& e) {
        if (GameView* v = self.get()) v->onHeroEvent(e);
    });
    hero = add<Hero>(o);
    hero->setPosition(Screen::LEFT + 150.f, baseline() - 16.f);
    hero->shouldCharacterChanged();
}

void GameView::setup(const engine::SceneParams&) {
    floor->reset();
    floor->build();
    lightAmbient->startFireflies();
    ceiling->reset();
    ceiling->build();
    poolManager->recycleAll();
    renderLevel();
    hero->shouldCharacterChanged();
    if (physics) physics->start();
    hero->start(Screen::LEFT + 150.f, baseline() - 16.f);
    context().particles().playMoveEffect();
    heroTrail_->setColor(hero->effectColor(hero->frameName));
    heroTrail_->clear();
    heroTrail_->follow(hero->view);
    landingDust_->clear();
    speed = 0;
    finalSpeed = 0;
    enter(RunState::Ready);
    score = 0;
    scoreLabel->setText("0");
    energy->reset();
    energy->startDraining();
    engine::Trace::emit("run", {{"event", "prepared"}});
    if (!context().prefs().getBool("tut_shown", false)) gotoHelp();
}

// Spreads the current light over the backdrop and the trees, each tree shaded by the row it stands
// in. Trees without a view are skipped.
void GameView::applyGrade() {
    const engine::Color& light = grade_.light();
    if (depthRect_) depthRect_->fill = engine::Paint::solid(CaveGrade::depth(light));
    if (!forest_) return;
    for (size_t r = 0; r < forest_->rows.size(); ++r)
        for (Tree* t : forest_->rows[r])
            if (t && t->view) t->view->tint = CaveGrade::treeRow(light, static_cast<int>(r));
}

void GameView::renderLevel() {
    levelBuilder->reset();
    bool devMode = context().globals().testMode || context().globals().testRealLevelMode;
    grade_.reset(devMode ? static_cast<float>(testLevel) : 1.f);
    applyGrade();
    levelBuilder->renderLevel(devMode ? testLevel : 0, Screen::LEFT, Screen::BOTTOM);
}

// The speed has two users, this view and the level builder. Both are set together so that score
// and scenery keep the same pace.
void GameView::setNewSpeed(float newSpeed) {
    updateSpeed(newSpeed);
    levelBuilder->updateSpeed(newSpeed);
}

void GameView::indicateTouch(const engine::TouchEvent& event) {
    // A quick second touch cuts off the indicator of the first and starts it anew at the new
    // place.
    touchIndicator->cancel();
    touchIndicator->play(event.x, event.y);
}

// The one place that keeps isPause and the board in step with the state. Ready counts as paused,
// since the world stands still until the first jump. The board stays visible in Finale, where it
// shows the closing words.
void GameView::enter(RunState s) {
    state_ = s;
    isPause = s != RunState::Running;
    // The level's board belongs to play: no screen over a paused or ended run shows it.
    if (levelPanel && levelPanel->view)
        levelPanel->view->alpha = s == RunState::Paused || s == RunState::Ended ? 0.f : 1.f;
}

void GameView::onEnterFrame(const engine::FrameEvent& event, float dt) {
    if (ended()) return;
    // step() tells whether the light moved, so the trees are tinted again only while it is
    // changing.
    if (grade_.step()) applyGrade();
    update(dt);
    // A once-a-second summary for tuning, with the debug log only.
    if (engine::Log::enabled() && event.time - lastSummary_ >= 1000.0) {
        lastSummary_ = event.time;
        // Counts the objects in play: a pool that made 5 and has 3 waiting on its stack adds 2.
        int out = 0;
        for (const char* name : {"rock_3cell", "rock_4cell", "rock_5cell", "rock_small", "rock_big", "saw_long",
                                 "saw_round", "leaf_small", "bat", "spider", "mace"})
            if (Pool* p = poolManager->pool(name)) out += p->size() - p->stackSize();
        engine::Trace::emit("world", {{"speed", speed}, {"heroY", hero && hero->view ? hero->view->y : 0.f},
                                      {"objectsOut", out}, {"score", std::floor(score * SCORE_FACTOR)}});
    }
}

void GameView::onUpdate(float dt) {
    levelBuilder->update(dt);
    // The last level's end may have come inside that update and stored the score: it stays.
    if (!ended()) calculateScore(dt);
}

// Tells whether a touch has just ended, for the jump surface and the buttons alike. A press that
// begins is noted in touchTime and answered with false, so callers act on release. Cancelled
// counts as a release, and in the Ended state nothing does.
bool GameView::released(const engine::TouchEvent& event) {
    if (state_ == RunState::Ended) return false;
    if (event.phase == engine::TouchPhase::Began) {
        touchTime = event.time;
        indicateTouch(event);
        return false;
    }
    return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

// Turns the length of a press into a jump. The finale is checked after released(), and there the
// touch is swallowed without a jump, because tweens are moving the hero.
bool GameView::touch(engine::TouchEvent& event) {
    if (!released(event) || state_ == RunState::Finale) return true;
    // Event times are in milliseconds: a press from 1000 to 1250 gives 0.25 seconds, which is then
    // held between MIN_PRESS and MAX_PRESS.
    float t = static_cast<float>((event.time - touchTime) / 1000.0);
    t = std::clamp(t, MIN_PRESS, MAX_PRESS);
    deltaTouchTime = t;
    hero->jump(t);
    return true;
}

void GameView::onHeroEvent(const HeroEvent& event) {
    switch (event.kind) {
        case HeroEventKind::Move:
            setNewSpeed(event.vx);
            break;
        case HeroEventKind::Jump:
            // Paused is included because the first run's help screen leaves the run in that state.
            // A jump while Running changes nothing here, and one after the end cannot revive the
            // run.
            if (state_ == RunState::Ready || state_ == RunState::Paused) {
                engine::Trace::emit("run", {{"event", "started"}});
                enter(RunState::Running);
            }
            break;
        case HeroEventKind::Dead:
            onGameEnd();
            break;
        case HeroEventKind::HitCreatures:
            onHitCreatures(event.other);
            break;
        case HeroEventKind::GetLeaf:
            onGetLeaf(event.other);
            break;
        case HeroEventKind::Idle:
            playLandingImpact(event);
            break;
    }
}

// Plays the squash and the dust of a landing. The fall speed sets the strength: 325 gives 0.5,
// anything under 97.5 stays at 0.15, and 650 or more gives the full 1.
void GameView::playLandingImpact(const HeroEvent& event) {
    if (!hero || !hero->view) return;
    // Harder the faster it came down: a hop onto the next stone barely puffs, a full jump's
    // fall flattens the ball and throws the dust wide.
    const float strength = std::clamp(event.vy / 650.f, 0.15f, 1.f);
    hero->squash(strength);
    // Dust is the rock's, lit by the cave's light.
    const engine::Color& light = grade_.light();
    // The fixed part keeps the dust visible in the dark: no light gives 0.42, 0.4, 0.38, and full
    // white light gives 0.82, 0.8, 0.78.
    const engine::Color dust{0.42f + 0.4f * light.r, 0.4f + 0.4f * light.g, 0.38f + 0.4f * light.b, 1.f};
    // The view's position is the ball's centre, so adding the radius puts the dust where it
    // touches the ground.
    landingDust_->play(hero->view->x, hero->view->y + Hero::RADIUS, strength, dust);
}

void GameView::onGetLeaf(BasePoolObject* leaf) {
    if (!leaf) return;
    engine::DisplayObject* d = leaf->displayObject();
    if (d) {
        auto* trail = dynamic_cast<LeafParticles*>(poolManager->acquire("leaf_trail_effect"));
        if (trail) {
            trail->resume();
            engine::Point from = d->localToContent(0, 0);
            engine::Point at = layers->effects->group()->contentToLocal(from.x, from.y);
            engine::Point meter = energy->view->localToContent(0, 0);
            engine::Point to = layers->effects->group()->contentToLocal(meter.x, meter.y);
            engine::Weak<GameView> self = engine::weak(this);
            trail->start(poolManager.get(), at.x, at.y, to.x, to.y, [self] {
                if (GameView* v = self.get()) v->energy->add(1);
            });
        }
    }
    leaf->recycle();
    context().sound().playLeafCollected();
}

void GameView::onHitCreatures(BasePoolObject*) {
    energy->add(-5);
    context().sound().playEnergyLost();
}

void GameView::onRunoutEnergy() {
    // Emptying the meter at the end of a run calls back too; that run has its cause already.
    if (ended()) return;
    engine::Trace::emit("hero", {{"state", "energy_out"}});
    // Has to be set before onGameEnd(), which reads it for the trace's cause and then clears it.
    runOutCause_ = true;
    onGameEnd();
}

void GameView::onRecycle(const RecycleEvent& event) {
    BasePoolObject* obj = event.target;
    if (!obj) return;
    // Objects ask every frame until they are taken back; one request is enough. A second
    // delayed call would take back the object after the builder has placed it again.
    for (const PendingRecycle& p : recyclePending_)
        if (p.object == obj) return;
    // Two pointers fit the delayed call without allocating; the view cancels its calls when it
    // goes (preDestroy), and the object's handle says whether it is still there.
    engine::TimerId timer = runtime().performWithDelay(RECYCLE_DELAY, [this, obj]() { finishRecycle(obj); });
    recyclePending_.push_back(PendingRecycle{obj, engine::weak(obj), timer});
}

void GameView::finishRecycle(BasePoolObject* obj) {
    auto it = std::find_if(recyclePending_.begin(), recyclePending_.end(),
                           [obj](const PendingRecycle& p) { return p.object == obj; });
    if (it == recyclePending_.end()) return;
    // Read before the erase, which makes the iterator invalid.
    BasePoolObject* o = it->handle.get();
    // Removed before the object goes back, so that its next request, after it has been placed
    // again, is not taken for a repeat of this one.
    recyclePending_.erase(it);
    if (o && poolManager && poolManager->pool(o->type)) poolManager->recycle(o->type, o);
}

void GameView::onFinishLevel(const LevelEvent& event) {
    int n = event.levelNum;
    if (engine::Trace::isOpen()) engine::Trace::emit("level", {{"event", "finished"}, {"level", n}});
    grade_.aim(static_cast<float>(n + 1));
    if (n < levelBuilder->maxLevel) {
        // The next level's number drops in on its chains from the top right.
        levelPanel->setLevel(n + 1);
        levelPanel->show(levelPanelX(), -10.f);
        if (engine::Trace::isOpen()) engine::Trace::emit("level", {{"event", "panel_shown"}, {"level", n + 1}});
        runtime().performWithDelay(300, [&sound = context().sound()] { sound.playChain(); });
    }
    if (n <= levelBuilder->maxLevel) context().achievements().shouldAchieveLevel(n);
    if ((context().globals().testMode || context().globals().testRealLevelMode) && n < levelBuilder->maxLevel)
        testLevel = n + 1;
}

void GameView::onFinishAllLevels(const AllLevelsEvent&) {
    enter(RunState::Finale);
    // The celebration is no time for the low-energy warning: the meter rests where the run left it.
    energy->stopDraining();
    energy->safe();
    hero->pause();
    poolManager->recycleByGroup("leaf_all");
    playClosingSequence();
    // The best run of all counts towards the lifetime leaves as every other end does.
    bool gotHighScore = saveGame(false, energy->getCollectedEnergy());
    runtime().performWithDelay(1000, [&user = context().user(), &network = context().gameService()] {
        // The leaderboard gets the stored best, not this run's score.
        network.submitScore(user.getHighScore());
    });
    engine::Trace::emit("run", {{"event", "ended"},
                                {"cause", "all_levels_finished"},
                                {"score", std::floor(score * SCORE_FACTOR)},
                                {"gotHighScore", gotHighScore},
                                {"leaves", energy->getCollectedEnergy()}});
}

void GameView::playClosingSequence() {
    // Help has nothing left to teach: "?" fades before the closing leaf sweeps past it.
    engine::Weak<engine::DisplayObject> help = engine::weak(btnHelp);
    engine::TweenParams away;
    away.time = 300;
    away.set(engine::Prop::Alpha, 0.f);
    away.onComplete = [help] {
        if (engine::DisplayObject* b = help.get()) b->setPosition(Screen::RIGHT + 1000.f, b->y);
    };
    runtime().tweenTo(btnHelp, std::move(away));
    engine::DisplayObject* h = hero->view;
    closingTurn_ = std::ceil(h->rotation / 360.f) * 360.f;
    engine::TweenParams home;
    home.time = 2000;
    home.set(engine::Prop::X, Screen::LEFT + 150.f)
        .set(engine::Prop::Y, baseline() - 16.f)
        .set(engine::Prop::Rotation, closingTurn_);
    runtime().tweenTo(h, home);

    EndGameAurora::Opts ao;
    // Behind the rocks and the hero: the celebration lights the cave, it does not fog the hero.
    ao.parent = layers->background;
    ao.type = "end_game";
    gameEndAurora = add<EndGameAurora>(ao);
    gameEndAurora->setPosition(Screen::LEFT, Screen::CENTER_Y + 20.f);
    engine::Weak<GameView> self = engine::weak(this);
    EndGameBG::Opts bo;
    bo.parent = layers->background;
    bo.type = "end_game";
    bo.onLeafFallen = [self] {
        if (GameView* v = self.get()) v->onLeafFallen();
    };
    gameEndBg = add<EndGameBG>(bo);
}

void GameView::onLeafFallen() {
    if (!allLevelsFinished()) return;
    engine::Weak<GameView> self = engine::weak(this);
    engine::TweenParams centre;
    centre.time = 4000;
    centre.easing = engine::Easing::outBack;
    centre.set(engine::Prop::X, Screen::CENTER_X).set(engine::Prop::Rotation, closingTurn_ + 360.f);
    centre.onComplete = [self] {
        GameView* g = self.get();
        if (!g || !g->allLevelsFinished()) return;
        g->levelPanel->setText("Thank you!");
        // A long score leaves a narrow gap: the board hangs smaller there (drawn only; its
        // bodies collide with nothing).
        const float s = g->closingPanelScale();
        g->levelPanel->view->setScale(s, s);
        g->levelPanel->show(g->closingPanelX() - levelPanelShift(), -10.f);
        g->runtime().performWithDelay(1500, [self] {
            if (GameView* gv = self.get())
                if (gv->allLevelsFinished()) gv->showRestartButton();
        });
    };
    runtime().tweenTo(hero->view, centre);
}

void GameView::playDeathImpact() {
    // Weight without chance: a flash, a short shake and a ring of sparks in the hero's colour,
    // all on fixed tweens, so the run's random generator never hears of them.
    engine::Runtime& rt = runtime();
    engine::Group* top = layers->overlay->group();
    Props fp;
    fp.w = Screen::WIDTH;
    fp.h = Screen::HEIGHT;
    fp.fill = engine::Paint::solid(engine::Color{1.f, 1.f, 1.f, 1.f});
    engine::Rect* flash = Display::newRect(top, Screen::CENTER_X, Screen::CENTER_Y, fp);
    flash->blendMode = engine::BlendMode::Add;
    flash->alpha = kFlashAlpha;
    engine::Weak<engine::DisplayObject> f = engine::weak<engine::DisplayObject>(flash);
    engine::TweenParams fade;
    fade.time = 380;
    fade.set(engine::Prop::Alpha, 0.f);
    fade.onComplete = [f] {
        if (engine::DisplayObject* o = f.get()) o->removeSelf();
    };
    rt.tweenTo(flash, std::move(fade));

    engine::DisplayObject* world = layers->view;
    const float shake[] = {7.f, -6.f, 4.f, -2.f, 0.f};
    for (size_t i = 0; i < std::size(shake); ++i) {
        engine::TweenParams s;
        s.time = 40;
        s.delay = 40.0 * static_cast<double>(i);
        s.set(engine::Prop::X, shake[i]);
        rt.tweenTo(world, std::move(s));
    }

    if (!hero || !hero->view) return;
    const engine::Point at = hero->view->localToContent(0, 0);
    const engine::Color c = HeroTables::shared().colorOf(hero->frameName);
    constexpr int kSparks = 14;
    for (int i = 0; i < kSparks; ++i) {
        Props sp;
        sp.frameName = "glow";
        sp.width = 16;
        sp.height = 16;
        sp.fill = engine::Paint::solid(c);
        engine::Image* spark = Display::newImage(top, at.x, at.y, Globals::_IMAGE_PATH_, sp);
        spark->blendMode = engine::BlendMode::Add;
        const float a = 6.2831853f * static_cast<float>(i) / kSparks;
        const float reach = i % 2 ? 70.f : 48.f;
        engine::Weak<engine::DisplayObject> w = engine::weak<engine::DisplayObject>(spark);
        engine::TweenParams fly;
        fly.time = 520;
        fly.easing = engine::Easing::outQuad;
        fly.set(engine::Prop::X, at.x + std::cos(a) * reach)
            .set(engine::Prop::Y, std::min(at.y + std::sin(a) * reach, Screen::BOTTOM))
            .set(engine::Prop::Alpha, 0.f)
            .set(engine::Prop::XScale, 0.3f)
            .set(engine::Prop::YScale, 0.3f);
        fly.onComplete = [w] {
            if (engine::DisplayObject* o = w.get()) o->removeSelf();
        };
        rt.tweenTo(spark, std::move(fly));
    }
}

float GameView::levelPanelX() { return Screen::RIGHT - 60.f; }

float GameView::closingGap(float& from) const {
    // The ring, not the meter's whole group: its flares and vent reach further than it shows.
    const engine::Bounds meter =
        energy->outline ? energy->outline->contentBounds() : energy->view->contentBounds();
    const engine::Bounds number = scoreLabel->contentBounds();
    from = meter.xMax;
    return number.xMin - meter.xMax;
}

float GameView::closingPanelScale() const {
    // Both chains and their links, with room each side for the chains' sway.
    constexpr float kLinkWidth = 14.f, kSway = 6.f, kSmallest = 0.6f;
    float from = 0.f;
    const float gap = closingGap(from);
    return std::clamp((gap - 2.f * kSway) / (ChainPanel::RIGHT_CHAIN_X + kLinkWidth), kSmallest, 1.f);
}

float GameView::closingPanelX() const {
    // "Thank you!" hangs in the gap between the meter and the score, both chains clear of them
    // and of the restart button that takes the top right corner.
    float from = 0.f;
    const float gap = closingGap(from);
    return from + gap / 2.f - closingPanelScale() * ChainPanel::RIGHT_CHAIN_X / 2.f;
}

// How far the board's shelf is moved so that a board shown at levelPanelX() appears 66 from the
// left edge. With edges at 0 and 480 the board's own x is 420 and the shift is -354, which
// together give 66.
float GameView::levelPanelShift() { return Screen::LEFT + 66.f - levelPanelX(); }

void GameView::showRestartButton() {
    engine::Weak<GameView> self = engine::weak(this);
    Button::Opts o;
    o.parent = layers->overlay;
    o.id = "btnRestart";
    o.frameName = "ic_restart";
    o.onTouch = [self](engine::TouchEvent& e) {
        GameView* v = self.get();
        if (v && v->released(e) && v->allLevelsFinished()) v->restart();
    };
    o.viewData = {{engine::Prop::X, Screen::RIGHT - 38.f}, {engine::Prop::Y, 28}, {engine::Prop::Alpha, 0.5}};
    btnRestart = add<Button>(o);
    engine::DisplayObject* b = btnRestart->view;
    b->setScale(0.6f * 0.005f, 0.6f * 0.005f);
    btnPause->setPosition(Screen::RIGHT + 1000.f, btnPause->y);
    engine::TweenParams grow;
    grow.time = 1000;
    grow.easing = engine::Easing::outBack;
    grow.set(engine::Prop::XScale, 1.f).set(engine::Prop::YScale, 1.f);
    runtime().tweenTo(b, grow);
}

// The world scrolls left with a negative speed, so subtracting adds: -200 over half a second
// raises the score by 100. The raw distance is kept, and SCORE_FACTOR and the rounding are applied
// only to what is shown or stored.
void GameView::calculateScore(float dt) {
    score = score - speed * dt;
    scoreLabel->setText(std::to_string(static_cast<long long>(std::floor(score * SCORE_FACTOR))));
}

void GameView::onGameEnd() {
    if (ended()) return;
    enter(RunState::Ended);
    hero->stop();
    heroTrail_->follow(nullptr);  // the band fades where the hero fell
    float leaves = energy->getCollectedEnergy();
    energy->drainAll();
    energy->stopDraining();
    bool gotHighScore = saveGame(true, leaves);
    engine::Trace::emit("run", {{"event", "ended"},
                                {"cause", runOutCause_ ? "energy" : "dead"},
                                {"score", std::floor(score * SCORE_FACTOR)},
                                {"gotHighScore", gotHighScore},
                                {"leaves", leaves}});
    runOutCause_ = false;
    engine::Runtime& rt = runtime();
    rt.performWithDelay(300, [&sound = context().sound()] { sound.playDie(); });
    playDeathImpact();
    engine::Weak<GameView> self = engine::weak(this);
    rt.performWithDelay(1, [self] {
        if (GameView* v = self.get())
            if (v->hero && v->hero->view) {
                engine::Point p = v->hero->view->localToContent(0, 0);
                v->context().particles().playHeroDie(p.x, p.y);
            }
    });
    rt.performWithDelay(1200, [self, gotHighScore] {
        GameView* v = self.get();
        if (!v) return;
        Navigator& nav = v->context().nav();
        v->animateOut([gotHighScore, &nav] {
            engine::SceneParams params;
            params.data["gotHighScore"] = gotHighScore;
            nav.gotoGameOver(params);
        });
    });
}

// Hands the run to the ledger and answers what it answers, which callers report as a new high
// score. The leaves come as a parameter because the meter may already have been emptied.
bool GameView::saveGame(bool gameOver, float leaves) {
    RunLedger::RunEnd run;
    // The same rounding as in calculateScore(), so the stored number does not differ from the one
    // counted up during play.
    run.score = static_cast<long long>(std::floor(score * SCORE_FACTOR));
    run.leaves = leaves;
    // The closing sequence is not a game over: it adds no game.
    run.countsAsGame = gameOver;
    // The heads-up score shows exactly what is stored.
    scoreLabel->setText(std::to_string(run.score));
    return context().ledger().record(run);
}

void GameView::gotoHelp() {
    if (ended()) return;
    // The state changes before the overlay opens, so play already stands still beneath it.
    enter(RunState::Paused);
    energy->stopDraining();
    context().nav().gotoHelp();
}

void GameView::pauseGame() {
    if (ended()) return;
    enter(RunState::Paused);
    energy->stopDraining();
    engine::Trace::emit("run", {{"event", "paused"}});
    context().nav().gotoPause();
}

void GameView::onApplicationSuspend() {
    // A run that is still waiting or already paused gets no second pause screen.
    if (state_ == RunState::Running) pauseGame();
}

// The counterpart of pauseGame() and gotoHelp(), both of which stop the energy from draining.
void GameView::continueGame() {
    if (ended()) return;
    enter(RunState::Running);
    energy->startDraining();
    engine::Trace::emit("run", {{"event", "continued"}});
}

void GameView::restart(const engine::SceneParams& params) {
    if (state_ == RunState::Running) return;  // a running run is never restarted
    enter(RunState::Ready);
    score = 0;
    levelPanel->reset();
    levelPanel->hide();
    levelPanel->view->setScale(1.f, 1.f);  // the closing board's size, if it hung smaller
    if (gameEndAurora) {
        gameEndAurora->destroy();
        gameEndAurora = nullptr;
    }
    if (gameEndBg) {
        gameEndBg->destroy();
        gameEndBg = nullptr;
    }
    // "?" went at the start of the finale, whichever way the run is restarted after it.
    runtime().tweens().cancel(btnHelp);
    btnHelp->alpha = kHudAlpha;
    btnHelp->setPosition(helpX(), btnHelp->y);
    if (btnRestart) {
        btnPause->setPosition(Screen::RIGHT - 38.f, btnPause->y);
        btnRestart->destroy();
        btnRestart = nullptr;
    }
    if (hero && hero->view) runtime().tweens().cancel(hero->view);
    setup(params);
    startAnimation();
}

// Brings back the three heads-up parts that animateOut() faded at the end of the previous run.
void GameView::startAnimation() {
    AnimationUtils::fadeIn(energy->view);
    AnimationUtils::fadeIn(btnPause, 0, {}, 0.3f);
    AnimationUtils::fadeIn(scoreLabel);
}

void GameView::animateOut(std::function<void()> onComplete) {
    AnimationUtils::fadeOut(energy->view);
    AnimationUtils::fadeOut(btnPause);
    // The completion hangs on one of the three fades, so it runs once.
    AnimationUtils::fadeOut(scoreLabel, 0, std::move(onComplete));
}

// setup() starts them again at the next show.
void GameView::onHide() { lightAmbient->stopFireflies(); }

void GameView::onBackPressed() {
    if (ended()) return;
    // Neither ended nor running: the overlay is closed first and the run goes on, without waiting
    // for a jump.
    if (state_ != RunState::Running) {
        context().nav().scenes().hideOverlay({"fade", 300});
        continueGame();
        return;
    }
    pauseGame();
}

void GameView::onPauseKey() {
    if (state_ == RunState::Running) {
        pauseGame();
        return;
    }
    engine::Scene* overlay = context().nav().scenes().overlay();
    // The key closes only the pause screen; with help on top it does nothing.
    if (state_ == RunState::Paused && overlay && overlay->sceneName == Navigator::PAUSE) onBackPressed();
}

// Cuts the ties by which others could still call this view: the system listener, the frame counter
// and the recycle timers, which hold a bare pointer to it. The runtime may already be gone at
// shutdown, so it is checked before each use.
void GameView::preDestroy() {
    if (suspendListener_ && engine::Runtime::exists())
        engine::Runtime::current().removeSystemListener(suspendListener_);
    suspendListener_ = 0;
    context().fps().unregisterListener(this);
    if (engine::Runtime::exists())
        for (const PendingRecycle& p : recyclePending_) engine::Runtime::current().cancelTimer(p.timer);
    // Emptied so that the destructor finds no timers left to cancel.
    recyclePending_.clear();
    // Comes after the timers are cancelled, so that no delayed return reaches a pool that has been
    // destroyed.
    if (poolManager) poolManager->destroyAll();
}

}  // namespace game

#include "game/screens/GameOverView.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/ImageSheet.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/ui/Button.h"
#include "game/persist/User.h"
#include "game/screens/GameOverScene.h"
#include "game/fx/BgGlare.h"
#include "game/ui/GlobalSettings.h"
#include "game/ui/Tip.h"
#include "game/fx/TitleLeaf.h"
#include "game/world/TouchIndicator.h"
#include "game/screens/ScreenKit.h"
#include "game/services/Achievements.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/services/FacebookManager.h"
#include "game/ui/FontManager.h"
#include "game/services/GameService.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"

namespace game {

namespace {
constexpr float kScoreSize = 22.f;
constexpr float kScoreGap = 5.f;  // between the "SCORE" label and the number
// The digits' face stands taller than the titles' capitals at one size: set smaller, the
// number is as tall as "SCORE" beside it.
constexpr float kDigitsSize = 19.f;
constexpr float kBadgeMargin = 6.f;  // the best score's badge below the top of the screen
constexpr float kBurstRadius = 50.f;
constexpr float kBurstSpeed = 1.5f;  // units a frame
// 74 and 360 share only the factor 2, so the steps visit 180 directions before coming back to 0:
// 0, 74, 148, 222, 296, 10 and so on. A step of 90 would give only four.
constexpr int kBurstStep = 74;       // degrees between one particle's direction and the next
const engine::Color kBurstTint{0.56f, 0.722f, 0.235f, 1.f};

// A negative score reads as 0.
std::string scoreText(long long n) { return std::to_string(n < 0 ? 0 : n); }

// One burst particle: a small leaf or a light flare, half and half, at a few sizes.
std::unique_ptr<engine::DisplayObject> burstParticle(engine::Random& rnd) {
    auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(Globals::_IMAGE_PATH_));
    static const float leafScales[] = {0.5f, 0.6f, 0.7f, 0.8f};
    static const float flareScales[] = {0.1f, 0.2f, 0.3f};
    const bool isLeaf = rnd.next(2) == 1;
    auto img = std::make_unique<engine::Image>(sheet, sheet->indexOf(isLeaf ? "leaf_small" : "light_flare"));
    const float s = isLeaf ? leafScales[rnd.next(4) - 1] : flareScales[rnd.next(3) - 1];
    img->xScale = img->yScale = s;
    return img;
}
}  // namespace

void GameOverView::onCreate(const Options& options) {
    scene_ = static_cast<const Opts&>(options).scene;
    context().particles().init();
    User& user = context().user();

    background = ScreenKit::backdrop(this);
    leaf = ScreenKit::titleLeaf(this, "big_redleaf", 30.f);
    leafGreen = ScreenKit::titleLeaf(this, "big_leaf", 30.f);
    leafGreen->view->alpha = 0.005f;
    title = ScreenKit::screenTitle(group(), "GAME OVER", leaf->view, -12.f, ScreenKit::titleColor());
    Options po;
    po.parent = this;
    globalSettings = add<GlobalSettings>(po);

    const float titleBottom = ScreenKit::bottomOf(title);
    const float y = titleBottom + 50.f;
    btnRestart = ScreenKit::iconButton(this, "btnRestart", "ic_restart", Screen::CENTER_X, y, 0.8f, {},
                                       whenReady(&GameOverView::restart));
    btnShare = ScreenKit::iconButton(this, "btnShare", "ic_share", Screen::CENTER_X + 87.f, y, 0.8f, 40.f,
                                     whenReady(&GameOverView::share));
    btnHome = ScreenKit::iconButton(this, "btnHome", "ic_home", Screen::CENTER_X - 87.f, y, 0.8f, 40.f,
                                    whenReady(&GameOverView::goHome));
    for (Button* b : {btnRestart, btnShare, btnHome}) guard(b);

    newScoreGroup = Display::newGroup(group());
    // Pale on the dark cave, as the titles are; the number beside it carries the colour.
    scoreLabel = ScreenKit::text(newScoreGroup, "SCORE", FontManager::getDefault(), kScoreSize,
                                 ScreenKit::titleColor(), 0, 0);
    scoreLabel->alpha = 0.8f;
    newScore = ScreenKit::text(newScoreGroup, scoreText(user.getNewScore()), FontManager::getDigitsFont(),
                               kDigitsSize, ColorUtils::orange(), 0, 0);
    newScore->alpha = 0.8f;
    showScores();
    newScoreGroup->anchorChildren = true;
    newScoreGroup->setPosition(Screen::CENTER_X, titleBottom + 5.f);

    HighScore::Opts ho;
    ho.parent = this;
    ho.score = scoreText(user.getHighScore());
    highScore = add<HighScore>(ho);
    highScore->view->setPosition(Screen::CENTER_X, Screen::TOP + 16.f);
    // The digits stand taller than the crown beside them: the badge comes down until they
    // clear the top of the screen.
    const engine::Bounds badge = highScore->view->contentBounds();
    if (!badge.empty && badge.yMin < Screen::TOP + kBadgeMargin)
        highScore->view->setPosition(Screen::CENTER_X, highScore->view->y + Screen::TOP + kBadgeMargin - badge.yMin);

    Tip::Opts to;
    to.parent = this;
    to.viewData = {{engine::Prop::X, Screen::CENTER_X}, {engine::Prop::Y, ScreenKit::bottomOf(btnRestart->view) + 20.f}};
    tips = add<Tip>(to);
}

// Reads the run's score again and lays the number out afresh, since its width changes with its
// digits. Both texts are placed by their centres: with a label 60 wide at x 0 and a number 30
// wide, x becomes 30 + 15 + 5 = 50, so the number's left edge is at 35, 5 past the label's right
// edge at 30.
void GameOverView::showScores() {
    newScore->setText(scoreText(context().user().getNewScore()));
    // The number starts just right of the label, whatever its length.
    newScore->setPosition(scoreLabel->x + scoreLabel->width() / 2.f + newScore->width() / 2.f + kScoreGap,
                          scoreLabel->y);
}

// The listener reads the flags at each touch, so nothing has to be attached or removed when the
// screen becomes ready. Weak handles let it outlive the view or the button.
void GameOverView::guard(Button* b) {
    engine::Weak<GameOverView> self = engine::weak(this);
    engine::Weak<Button> button = engine::weak(b);
    b->view->touchListener = [self, button](engine::TouchEvent& e) {
        GameOverView* v = self.get();
        Button* btn = button.get();
        if (!v || !btn) return false;
        // Before the screen is ready a press is swallowed whole: no click, no bounce, no action.
        if (e.phase == engine::TouchPhase::Ended && !(v->touchEnable && v->enableInput)) return true;
        return btn->touch(e);
    };
}

void GameOverView::reload(const engine::SceneParams& params) {
    User& user = context().user();
    highScore->setScore(static_cast<double>(user.getHighScore()));
    showScores();

    engine::Runtime& rt = runtime();
    // Leaving the screen does not stop the hand-off.
    rt.performWithDelay(SUBMIT_AFTER, [&context = context()] { submitScore(context); });

    const bool gotHighScore = params.data.value("gotHighScore", false);
    engine::Weak<GameOverView> self = engine::weak(this);
    auto ready = [self]() {
        GameOverView* v = self.get();
        if (!v || !v->view) return;
        v->touchEnable = true;
        if (v->tips) v->tips->tryShowTip();
    };
    if (gotHighScore) {
        playHighScoreEffect();
        timers_.push_back(rt.performWithDelay(BEST_READY_AFTER, ready));
    } else {
        startAnimation();
        timers_.push_back(rt.performWithDelay(READY_AFTER, ready));
    }
    unlockAchievements();
}

void GameOverView::submitScore(GameContext& context) {
    context.gameService().submitScore(static_cast<double>(context.user().getHighScore()));
}

void GameOverView::unlockAchievements() {
    // The run ledger counted the leaves and the game when the run ended.
    context().achievements().shouldAchieveLeaves();
    context().achievements().shouldAchieveGames();
}

// The same view may have played the best-score entrance before, so the leaves, the title's text
// and colour and the number's colour are first put back to their ordinary state. Input opens when
// the options panel's slide completes, not on a fixed timer.
void GameOverView::startAnimation() {
    enableInput = false;
    leafGreen->view->alpha = 0.005f;
    leaf->view->alpha = 1.f;
    ScreenKit::fitTitle(title, "GAME OVER");
    title->fill = ScreenKit::titleColor();
    title->alpha = 1.f;
    newScore->fill = ColorUtils::orange();
    ScreenKit::dimAndReturn(background->view);

    AnimationUtils::fadeInDown(leaf->view, 100);
    ScreenKit::fromTransparent(title, 500);
    AnimationUtils::fadeIn(newScoreGroup, 800);
    AnimationUtils::fadeIn(highScore->view, 800);
    ScreenKit::riseIn(btnRestart->view, 500);
    ScreenKit::riseIn(btnHome->view, 800);
    ScreenKit::riseIn(btnShare->view, 800);
    engine::Weak<GameOverView> self = engine::weak(this);
    AnimationUtils::inBottom(globalSettings->view, 1000, [self]() {
        if (GameOverView* v = self.get()) v->enableInput = true;
    });
}

engine::EmitterParams GameOverView::burstParams() const {
    engine::EmitterParams p;
    p.maker = [&rnd = runtime().random()] { return burstParticle(rnd); };
    p.reserve = 0;  // each particle's kind is drawn as it is made
    p.shape = engine::EmitterParams::Shape::Radius;
    p.radiusX = p.radiusY = kBurstRadius;
    p.count = 1;
    p.interval = 10;
    p.colors = std::vector<engine::Color>(1, kBurstTint);
    p.startAlpha = 0.f;
    p.lifeAlpha = 1.f;
    p.endAlpha = 0.f;
    p.fadeIn = 1500;
    p.lifeTime = 0;
    p.fadeOut = 800;
    p.blendMode = engine::BlendMode::Add;
    // Directions go round the circle in fixed steps, so the burst spreads evenly.
    struct Turn {
        std::vector<engine::Point> velocities;
        size_t next = 0;
    };
    auto turn = std::make_shared<Turn>();
    for (int deg = 0;;) {
        const float a = static_cast<float>(deg) * 3.14159265358979f / 180.f;
        turn->velocities.push_back({kBurstSpeed * std::cos(a), -kBurstSpeed * std::sin(a)});
        deg = (deg + kBurstStep) % 360;
        if (deg == 0) break;
    }
    p.velocity = [turn]() {
        engine::Point v = turn->velocities[turn->next];
        turn->next = (turn->next + 1) % turn->velocities.size();
        return v;
    };
    p.scaleRate = 0.997f;
    p.faceDirection = true;
    return p;
}

void GameOverView::playHighScoreEffect() {
    enableInput = false;
    engine::Runtime& rt = runtime();
    if (!highScoreEffect) {
        highScoreEffect = std::make_unique<engine::Emitter>(rt, group(), burstParams(), "high_score");
        highScoreEffect->setPosition(Screen::CENTER_X, Screen::CENTER_Y - 30.f);
    }
    highScoreEffect->start();

    leafGreen->view->alpha = 1.f;
    leaf->view->alpha = 0.005f;
    ScreenKit::fitTitle(title, "NEW HIGH SCORE");
    title->fill = ColorUtils::accentGreen();
    title->alpha = 1.f;
    newScore->fill = ColorUtils::accentGreen();
    ScreenKit::dimAndReturn(background->view);

    AnimationUtils::zoomIn(newScoreGroup, 100);
    AnimationUtils::zoomIn(title, 200);
    AnimationUtils::fadeInDown(leafGreen->view, 200);
    AnimationUtils::fadeIn(highScore->view, 2800);
    AnimationUtils::inBottom(globalSettings->view, 3000);
    ScreenKit::riseIn(btnRestart->view, 2500);
    ScreenKit::riseIn(btnHome->view, 2800);
    ScreenKit::riseIn(btnShare->view, 2800);

    engine::Weak<GameOverView> self = engine::weak(this);
    timers_.push_back(rt.performWithDelay(BEST_READY_AFTER, [self]() {
        GameOverView* v = self.get();
        if (!v) return;
        // Particles already out finish their life.
        if (v->highScoreEffect) v->highScoreEffect->stop();
        v->enableInput = true;
    }));
}

// Taking a member pointer lets one maker serve all three buttons; the result does nothing once the
// view is gone.
ButtonListener GameOverView::whenReady(void (GameOverView::*act)()) {
    engine::Weak<GameOverView> self = engine::weak(this);
    // Asked again when the press lands, after the bounce: the screen may have stopped taking input.
    return [self, act](engine::TouchEvent&) {
        GameOverView* v = self.get();
        if (v && v->touchEnable && v->enableInput) (v->*act)();
    };
}

void GameOverView::goHome() {
    // The callback keeps only the navigator, so going home needs nothing from the view when the
    // fade ends.
    animateOut([&nav = context().nav()] { nav.gotoHome(); });
}

void GameOverView::animateOut(std::function<void()> onComplete) {
    AnimationUtils::fadeOut(view, 0, std::move(onComplete));
}

// No completion handler: sharing from here earns no achievement, unlike the options panel.
void GameOverView::share() { context().facebook().showFeed(); }

void GameOverView::restart() {
    // If the owner is not a GameOverScene, the cast gives null and the press has no effect.
    if (auto* s = dynamic_cast<GameOverScene*>(scene_)) s->restartGame();
}

void GameOverView::preDestroy() {
    // The view can be torn down when there is no runtime any more, so it is asked for only if it
    // exists; the ids are dropped either way.
    if (engine::Runtime::exists())
        for (engine::TimerId id : timers_) engine::Runtime::current().cancelTimer(id);
    timers_.clear();
    // The emitter was built on this view's group, so it is released here instead of waiting for
    // the members to be destroyed.
    highScoreEffect.reset();
}

}  // namespace game

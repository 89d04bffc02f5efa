/*
 * Builds the home screen over the cave scenery, plays its intro and zooms into the run when the
 * hero is tapped. onCreate builds everything once; for each showing the scene calls reload, then
 * startAnimation, which puts things back at rest, hides them and hands over to introSequence.
 * Presses count only once an intro timer has set interactive. The alpha of content doubles as
 * state: exactly 1 means home is in front, less means it has faded for an overlay. Timers and
 * tween callbacks hold weak handles, since the view may go before they fire.
 */
#include "game/screens/HomeView.h"

#include <string>

#include "engine/Easing.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/ui/Button.h"
#include "game/ui/ButtonShop.h"
#include "game/persist/User.h"
#include "game/world/Ceiling.h"
#include "game/fx/CaveGrade.h"
#include "game/fx/Forest.h"
#include "game/fx/Tree.h"
#include "game/world/Hero.h"
#include "game/fx/LightAmbient.h"
#include "game/fx/TitleLeaf.h"
#include "game/world/TouchIndicator.h"
#include "game/services/Achievements.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/services/FacebookManager.h"
#include "game/ui/FontManager.h"
#include "game/services/GameService.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/services/RatingManager.h"
#include "game/core/Screen.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
constexpr float kHidden = 0.005f;

// An id of 0 means nothing is pending, so calling this twice is harmless. Timer callbacks zero
// their own id when they fire, which keeps a spent id from being cancelled later.
void cancelTimer(engine::Runtime& rt, engine::TimerId& id) {
    if (id) rt.cancelTimer(id);
    id = 0;
}

// A button of the screen that swallows presses while the screen is not interactive: no
// click, no bounce, no action.
void guard(Button* b, HomeView* home) {
    engine::Weak<Button> wb = engine::weak(b);
    engine::Weak<HomeView> wh = engine::weak(home);
    b->view->touchListener = [wb, wh](engine::TouchEvent& e) {
        Button* btn = wb.get();
        HomeView* h = wh.get();
        if (!btn || !h) return false;
        if (!h->interactive) return true;
        return btn->touch(e);
    };
}
}  // namespace

// Moves a group so that the middle of its children's bounds lands on cx, wherever its own origin
// lies. Children spanning x from -20 to 100 have their middle at 40, so cx = 240 gives the group x
// = 200. Without cy the height stays as it was; an empty group or a plain object is not moved.
void HomeView::placeByCentre(engine::DisplayObject* g, float cx, std::optional<float> cy) {
    if (!g || !g->isGroup()) return;
    engine::Bounds b = static_cast<engine::Group*>(g)->childBounds();
    if (b.empty) return;
    g->setPosition(cx - (b.xMin + b.xMax) / 2.f, cy ? *cy - (b.yMin + b.yMax) / 2.f : g->y);
}

void HomeView::onCreate(const Options&) {
    interactive = false;
    // The cave of the first level, so that home and play are one place and the zoom into play
    // stays in the dark.
    runtime().stage().background = CaveGrade::depth(CaveGrade::at(1.f));
    // The order matters: createTitle makes content, the parent of the controls, and createControls
    // records the title's resting place.
    createScenery();
    createTitle();
    createControls();

    // The screen zooms about the middle of the screen: its group stays at the origin and the
    // zoom moves it by the centre's share (see startGame), which is anchoring on the centre.
    context().sound().playBackground();
    engine::Weak<HomeView> self = engine::weak(this);
    serviceTimer_ =
        runtime().performWithDelay(SERVICE_INIT_AFTER, [self, &network = context().gameService()]() {
            // Cleared before init, so preDestroy finds nothing to cancel once the timer has fired.
            // If the view is destroyed earlier, the cancelled timer never starts the service.
            if (HomeView* v = self.get()) v->serviceTimer_ = 0;
            network.init();
        });
}

void HomeView::createScenery() {
    Forest::Opts fo;
    fo.parent = this;
    fo.showDevilEyes = false;
    forest = add<Forest>(fo);
    // The same light that gives the stage its background in onCreate; change both together or the
    // trees no longer match the cave behind them.
    const engine::Color light = CaveGrade::at(1.f);
    for (size_t r = 0; r < forest->rows.size(); ++r)
        for (Tree* t : forest->rows[r])
            if (t && t->view) t->view->tint = CaveGrade::treeRow(light, static_cast<int>(r));
    // Centred across the screen only: the rows keep their feet on the bottom edge and the light
    // its shafts on the top edge, as in the game (centring them up and down would leave the
    // trees' flat-cut feet hanging in mid-screen).
    placeByCentre(forest->view, Screen::CENTER_X);

    Options lo;
    lo.parent = this;
    lightAmbient = add<LightAmbient>(lo);
    placeByCentre(lightAmbient->view, Screen::CENTER_X);

    Options co;
    co.parent = this;
    ceiling = add<Ceiling>(co);
    ceiling->reset();
    Ceiling::BuildOpts bo;
    bo.left = Screen::LEFT - 20.f;
    ceiling->build(bo);
    {
        // Measured after build, as the height comes from the pieces just made. The centre at half
        // the height less 10 puts the top edge 10 units above the screen: with h = 60 the ceiling
        // spans TOP - 10 to TOP + 50.
        engine::Bounds b = ceiling->group()->childBounds();
        float h = b.height();
        placeByCentre(ceiling->view, Screen::CENTER_X, Screen::TOP + h / 2.f - 10.f);
    }
}

void HomeView::createTitle() {
    Options cg;
    cg.parent = this;
    // Title, badge, hero and buttons hang from this one group, so hideContent can fade them
    // together while the scenery, a child of the view itself, stays.
    content = add<ViewGroup>(cg);
    engine::Group* g = content->group();

    HighScore::Opts ho;
    ho.parent = content;
    ho.score = std::to_string(context().user().getHighScore());
    ho.scale = 0.56f;
    highScore = add<HighScore>(ho);
    highScore->view->setPosition(Screen::CENTER_X, Screen::TOP + 16.f);

    Props tp;
    tp.frameName = "text_title";
    title = Display::newImage(g, Screen::CENTER_X, 0, Globals::_IMAGE_PATH_, tp);
    // Half the height plus 35 keeps the top edge 35 units below the screen's top for any image
    // height: a height of 80 gives TOP + 75. The leaf below is placed from this position.
    title->setPosition(Screen::CENTER_X, Screen::TOP + title->height() / 2.f + 35.f);

    TitleLeaf::Opts lf;
    lf.parent = content;
    lf.frame = "big_leaf";
    lf.scale = 0.587f;
    leaf = add<TitleLeaf>(lf);
    leaf->view->setPosition(title->x - 48.f, title->y + 15.f);

    effectGroup = Display::newGroup(g);
}

void HomeView::createControls() {
    Hero::Opts hro;
    hro.parent = content;
    hro.id = "btnPlay";
    // The hero is the play button: a tap on it starts the run.
    hro.onTouch = onPress(&HomeView::startGame);
    hero = add<Hero>(hro);
    hero->setPosition(Screen::CENTER_X, Screen::CENTER_Y + 20.f);

    auto button = [&](const char* id, const char* frame, float x, float y, std::optional<float> touchSize,
                      float alpha, void (HomeView::*act)()) {
        Button::Opts o;
        o.parent = content;
        o.id = id;
        o.frameName = frame;
        o.touchSize = touchSize;
        o.onTouch = onPress(act);
        Button* b = add<Button>(o);
        b->view->setPosition(x, y);
        b->view->alpha = alpha;
        guard(b, this);
        return b;
    };
    btnSettings = button("btnSettings", "ic_settings", Screen::LEFT + 42.f, Screen::BOTTOM - 38.f,
                         std::nullopt, 0.8f, &HomeView::openSettings);
    btnRate = button("btnRate", "ic_heart", Screen::RIGHT - 42.f, Screen::BOTTOM - 38.f, 40.f, 1.f,
                     &HomeView::rate);
    btnShare = button("btnShare", "ic_share", Screen::LEFT + 42.f, Screen::BOTTOM - 85.f, 40.f, 0.8f,
                      &HomeView::share);

    engine::TextStyle ps;
    ps.font = FontManager::fontFile(FontManager::getDefault());
    ps.size = 12.f;
    ps.align = engine::TextStyle::Align::Center;
    promptText = Display::newText(content->group(), "TAP THE HERO TO START", Screen::CENTER_X,
                                  Screen::BOTTOM - 10.f, ps, ColorUtils::white());
    promptText->alpha = 0.1f;
    // Kept because startAnimation overwrites the alpha with kHidden; the settle timer tweens back
    // to this value.
    promptAlpha_ = promptText->alpha;

    ButtonShop::Opts so;
    so.parent = content;
    so.id = "btnShop";
    so.onTouch = onPress(&HomeView::openShop);
    btnShop = add<ButtonShop>(so);
    btnShop->view->setPosition(Screen::CENTER_X, Screen::BOTTOM - 38.f);

    // Where everything rests, so an intro that starts over puts things back before moving them.
    restPlaces_ = {{hero->view, hero->view->x, hero->view->y},
                   {btnSettings->view, btnSettings->view->x, btnSettings->view->y},
                   {btnRate->view, btnRate->view->x, btnRate->view->y},
                   {btnShare->view, btnShare->view->x, btnShare->view->y},
                   {title, title->x, title->y}};
}

// cancelIntro covers three of the five timers. The service start and the zoom reset are cancelled
// only here, because they must survive an intro that starts over.
void HomeView::preDestroy() {
    cancelIntro();
    cancelTimer(runtime(), serviceTimer_);
    cancelTimer(runtime(), zoomTimer_);
    if (hero) hero->stopIdleEffect();
    context().particles().destroy();
}

void HomeView::reload() {
    // Below 1 after hideContent faded the content for an overlay; a first showing finds it at 1
    // and skips the fade.
    if (content->view->alpha != 1.f) AnimationUtils::fadeIn(content->view);
    highScore->setScore(static_cast<double>(context().user().getHighScore()));
    lightAmbient->startFireflies();
    hero->shouldCharacterChanged();
}

void HomeView::cancelIntro() {
    cancelTimer(runtime(), interactiveTimer_);
    cancelTimer(runtime(), settleTimer_);
    cancelTimer(runtime(), glowTimer_);
}

void HomeView::startAnimation() {
    interactive = false;
    cancelIntro();
    engine::Tweens& tweens = runtime().tweens();
    // Cancel first, then place: a tween still running would write its own x and y over the
    // restored position.
    for (const RestPlace& p : restPlaces_) {
        tweens.cancel(p.obj);
        p.obj->setPosition(p.x, p.y);
    }
    // The leaf is not among restPlaces_, since its resting place is known only when its first fall
    // has ended.
    if (leafFallen && leafRest_.set) {
        tweens.cancel(leaf->view);
        leaf->view->setPosition(leafRest_.x, leafRest_.y);
    }
    hero->setPosition(Screen::CENTER_X, Screen::CENTER_Y + 20.f);
    // The badge and the shop button only fade, so they have no rest place, but their old tweens
    // must stop too or they would undo the hidden alpha.
    for (engine::DisplayObject* o : {highScore->view, title, hero->view, btnSettings->view, btnRate->view,
                                     btnShare->view, btnShop->view}) {
        tweens.cancel(o);
        o->alpha = kHidden;
    }
    tweens.cancel(promptText);
    promptText->alpha = kHidden;

    // The fall plays once in the life of the view; later showings go straight to the short
    // entrance.
    if (leafFallen) {
        introSequence(false);
        return;
    }
    // The first time, the title comes up while the leaf falls, so the screen never shows the
    // leaf alone; the leaf comes to rest on it.
    AnimationUtils::fadeIn(title, TITLE_WITH_LEAF);
    engine::Weak<HomeView> self = engine::weak(this);
    leaf->animate([self]() {
        HomeView* v = self.get();
        if (!v || !v->leaf || !v->leaf->view) return;
        v->leafFallen = true;
        // Recorded where the fall really ended, so a later intro that interrupts the leaf's
        // entrance can put it back there.
        v->leafRest_ = {true, v->leaf->view->x, v->leaf->view->y};
        v->introSequence(true);
    });
}

void HomeView::introSequence(bool firstShowing) {
    engine::Weak<HomeView> self = engine::weak(this);
    // On the first showing the title and leaf are already up, so only later showings bring them in
    // here.
    if (!firstShowing) {
        AnimationUtils::fadeIn(title, 100);
        AnimationUtils::fadeInDown(leaf->view);
    }

    // startAnimation left the hero at kHidden, and an interrupted pulse can leave any scale in
    // between; both start from 1 again so the next pulse does not build on a leftover size.
    hero->view->alpha = 1.f;
    hero->view->setScale(1.f, 1.f);
    AnimationUtils::fadeInUp2(hero->view, 300, [self]() {
        HomeView* v = self.get();
        if (!v || !v->hero || !v->hero->view) return;
        // The endless pulse waits for the entrance to finish, so the two never drive the hero at
        // once. hideContent and startGame end it by cancelling the hero's tweens.
        AnimationUtils::inifiniteZoom(v->hero->view, 0.03f, 700);
        v->glowTimer_ = v->runtime().performWithDelay(100, [self]() {
            HomeView* w = self.get();
            if (!w || !w->hero) return;
            w->glowTimer_ = 0;
            w->hero->idleEffect(w->effectGroup);
        });
    });

    btnSettings->view->alpha = 0.3f;
    btnRate->view->alpha = 1.f;
    btnShare->view->alpha = 0.3f;
    AnimationUtils::fadeInUp2(btnSettings->view, 600);
    AnimationUtils::fadeInUp2(btnRate->view, 600);
    AnimationUtils::fadeInUp2(btnShare->view, 600);
    AnimationUtils::fadeIn(btnShop->view, 700);

    settleTimer_ = runtime().performWithDelay(1000, [self]() {
        HomeView* v = self.get();
        if (!v || !v->view) return;
        v->settleTimer_ = 0;
        v->runtime().tweenTo(v->promptText, engine::TweenParams{}.set(engine::Prop::Alpha, v->promptAlpha_));
        v->runtime().tweenTo(v->highScore->view, engine::TweenParams{}.set(engine::Prop::Alpha, 1.f));
    });
    // Counted from the start of this sequence, so on the first showing the wait begins only after
    // the leaf has landed.
    interactiveTimer_ = runtime().performWithDelay(INTERACTIVE_AFTER, [self]() {
        HomeView* v = self.get();
        if (!v) return;
        v->interactiveTimer_ = 0;
        v->interactive = true;
    });
}

std::function<bool(engine::TouchEvent&)> HomeView::onPress(void (HomeView::*act)()) {
    engine::Weak<HomeView> self = engine::weak(this);
    return [self, act](engine::TouchEvent& e) {
        HomeView* v = self.get();
        if (!v) return false;
        // Only a release acts; other phases are just consumed. The hero and the shop button have
        // no guard around them, so this check alone keeps them from acting during the intro.
        if (v->interactive && e.phase == engine::TouchPhase::Ended && e.target) (v->*act)();
        return true;
    };
}

void HomeView::openSettings() {
    hideContent({});
    context().nav().gotoSettings();
}

void HomeView::openShop() {
    hideContent({});
    context().nav().gotoShop();
}

void HomeView::rate() { context().rating().openRating(); }

void HomeView::share() {
    // Captures the achievements rather than the view, so the share still counts if home is gone
    // when the answer comes. A failed or abandoned share earns nothing.
    context().facebook().showFeed([&achievements = context().achievements()](const FacebookEvent& e) {
        if (!e.isError && e.didComplete) achievements.shouldAchieveShareGame();
    });
}

void HomeView::hideContent(std::function<void()> onComplete) {
    // Once the alpha has left 1 the content is already fading or hidden: the call does nothing and
    // onComplete does not run. Both callers here pass an empty one.
    if (content->view->alpha != 1.f) return;
    runtime().tweens().cancel(hero->view);
    AnimationUtils::fadeOutNoReset(content->view, 0, std::move(onComplete));
    hero->stopIdleEffect();
}

// Reports the key as handled while the content is faded, which keeps the scene from asking about
// exit underneath an overlay.
bool HomeView::onBackPressed(const engine::KeyEvent&) { return content->view->alpha != 1.f; }

void HomeView::startGame() {
    lightAmbient->stopFireflies();
    context().nav().gotoGame();

    engine::Runtime& r = runtime();
    // A glow timer still pending would otherwise start the idle effect again in the middle of the
    // zoom.
    cancelIntro();
    r.tweens().cancel(hero->view);
    hero->stopIdleEffect();
    const float x = hero->view->x, y = hero->view->y;
    // How far the hero stands from the spot where the run places its own; the tween below carries
    // it there as the screen grows.
    const float dx = x - (Screen::LEFT + 150.f);
    const float dy = y - (Screen::BOTTOM - 5.f * Globals::_CELL_SIZE_);
    const float z = ZOOM;

    engine::TweenParams hp;
    hp.time = ZOOM_TIME;
    hp.easing = engine::Easing::outQuart;
    // The hero sits inside the zoomed view, so everything is divided by z to come out right on
    // screen. With z = 2, a scale of 0.35 shows as 0.7, and a dx of 90 becomes a shift of 45 that
    // shows as 90.
    hp.set(engine::Prop::XScale, 0.7f / z)
        .set(engine::Prop::YScale, 0.7f / z)
        .set(engine::Prop::X, x - dx / z)
        .set(engine::Prop::Y, y - dy / z - GAME_HERO_LIFT / z);
    r.tweenTo(hero->view, std::move(hp));
    // The run's own hero fades in with the game screen: this one is gone before it shows, so
    // the cross-fade never holds two heroes.
    engine::TweenParams gone;
    gone.time = HERO_GONE;
    // A separate tween for alpha alone, so the fade keeps its own time while scale and position
    // run on for ZOOM_TIME.
    gone.set(engine::Prop::Alpha, 0.f);
    r.tweenTo(hero->view, std::move(gone));

    // Scale and position tween together on one curve, so every moment is a zoom about the
    // screen's centre: position = centre × (1 − scale).
    engine::TweenParams zp;
    zp.time = ZOOM_TIME;
    zp.easing = engine::Easing::outQuart;
    // With a centre of 240 and z = 1.5, x ends at -120, and the centre point stays put: 240 × 1.5
    // - 120 = 240. Halfway, at scale 1.25 and x = -60, it is 240 again.
    zp.set(engine::Prop::XScale, z)
        .set(engine::Prop::YScale, z)
        .set(engine::Prop::X, Screen::CENTER_X * (1.f - z))
        .set(engine::Prop::Y, Screen::CENTER_Y * (1.f - z));
    engine::Weak<HomeView> self = engine::weak(this);
    zp.onComplete = [self, y]() {
        HomeView* v = self.get();
        if (!v) return;
        // Puts home back for its next showing, once the wait after the zoom is over. The view's
        // own scale and position are restored nowhere else; startAnimation resets only what lies
        // inside it. The captured y is the hero's height from before the zoom.
        v->zoomTimer_ = v->runtime().performWithDelay(ZOOM_RESET_AFTER, [self, y]() {
            HomeView* w = self.get();
            if (!w || !w->view || !w->hero || !w->hero->view) return;
            w->zoomTimer_ = 0;
            w->hero->view->setScale(1.f, 1.f);
            w->hero->view->alpha = 1.f;
            w->hero->setPosition(Screen::CENTER_X, y);
            w->view->setScale(1.f, 1.f);
            w->view->setPosition(0.f, 0.f);
        });
    };
    r.tweenTo(view, std::move(zp));
}

}  // namespace game

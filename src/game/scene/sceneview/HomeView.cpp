/*
 * Builds the title screen in layers: the forest, the light, then a content group with the title,
 * hero, buttons and prompt. startAnimation brings the content in piece by piece, and a timer then
 * sets the static interactive flag, without which touch refuses everything. One listener serves
 * all controls and tells them apart by object name. Opening settings or the shop fades the content
 * out, and reload brings it back.
 */
#include "game/scene/sceneview/HomeView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/comp/Character.h"
#include "game/scene/comp/Forest.h"
#include "game/scene/comp/LightAmbient.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/ColorUtils.h"
#include "game/utils/Display.h"
#include "game/utils/FontManager.h"
#include "game/utils/Globals.h"
#include "game/utils/Screen.h"
#include "game/utils/SoundManager.h"

namespace game {

namespace {
// An atlas frame, or a stand-in shape of the same place when the atlas lacks it.
engine::DisplayObject* frameOr(engine::Group* g, float x, float y, const std::string& frame, float radius,
                               engine::Color color) {
    Props p;
    p.frameName = frame;
    engine::DisplayObject* img = Display::newImage(g, x, y, Globals::_IMAGE_PATH_, p);
    // A zero width is the sign of a missing frame; the empty image is removed before the circle
    // takes its place.
    if (img->width() > 0.f) return img;
    img->removeSelf();
    auto c = std::make_unique<engine::Circle>(radius);
    c->fill = engine::Paint::radial(color, engine::Color{color.r, color.g, color.b, 0.f}, 0.5f, 0.5f, 0.5f);
    c->x = x;
    c->y = y;
    // The group takes ownership of the circle, and the caller gets a plain pointer to it.
    return g->add(std::move(c));
}

engine::TextStyle style(const std::string& font, float size) {
    engine::TextStyle s;
    s.font = FontManager::fontFile(font);
    s.size = size;
    s.align = engine::TextStyle::Align::Center;
    return s;
}
}  // namespace

void HomeView::onCreate(const Options&) {
    // The flag is static and may still be true from an earlier home screen.
    interactive = false;
    engine::Runtime::current().stage().background = ColorUtils::background();

    Forest::Opts fo;
    fo.parent = this;
    fo.showDevilEyes = false;
    add<Forest>(fo);
    Options lo;
    lo.parent = this;
    lightAmbient = add<LightAmbient>(lo);

    // The controls get a group of their own, so hideContent can fade them while the forest and the
    // light stay.
    Options co;
    co.parent = this;
    content = add<ViewGroup>(co);
    engine::Group* g = content->group();

    title = frameOr(g, Screen::CENTER_X, 0, "text_title", 0, ColorUtils::accentGreen());
    if (title->width() <= 0.f) {
        title->removeSelf();
        title = Display::newText(g, "UMBRAWOOD", Screen::CENTER_X, 0, style(FontManager::getDefault(), 40),
                                 ColorUtils::accentGreen2());
    }
    // Half the height is added because y is the centre: a title 60 high sits at TOP + 65, with its
    // upper edge at TOP + 35.
    title->setPosition(Screen::CENTER_X, Screen::TOP + title->height() / 2.f + 35.f);

    Character::Opts ho;
    ho.parent = content;
    ho.id = "btnPlay";
    ho.frameName = "hero_01";
    Character* figure = add<Character>(ho);
    figure->startBlink();
    // From here on the figure is handled through its view, which takes the position, the name, the
    // listener and the animations.
    hero = figure->view;
    hero->setPosition(Screen::CENTER_X, Screen::CENTER_Y + 20.f);
    engine::Weak<HomeView> self = engine::weak(this);
    auto listener = [self](engine::TouchEvent& e) {
        HomeView* v = self.get();
        return v ? v->touch(e) : false;
    };
    // touch compares these names, so they must match the strings there.
    hero->name = "btnPlay";
    hero->touchListener = listener;

    btnSettings = frameOr(g, Screen::LEFT + 42.f, Screen::BOTTOM - 38.f, "ic_settings", 14.f, ColorUtils::white());
    btnSettings->name = "btnSettings";
    btnSettings->alpha = 0.8f;
    btnSettings->touchListener = listener;

    btnShop = frameOr(g, Screen::CENTER_X, Screen::BOTTOM - 38.f, "hero_02", 12.f, ColorUtils::accentGreen());
    btnShop->name = "btnShop";
    btnShop->xScale = btnShop->yScale = 0.4f;
    btnShop->touchListener = listener;

    promptText = Display::newText(g, "TAP THE HERO TO START", Screen::CENTER_X, Screen::BOTTOM - 10.f,
                                  style(FontManager::getDefault(), 12), ColorUtils::white());
    promptText->alpha = 0.1f;

    SoundManager::playBackground();
}

void HomeView::preDestroy() {
    // The timer's callback sets the static flag without looking at any view, so a pending one
    // would switch touches on after this view is gone.
    if (interactiveTimer_) engine::Runtime::current().cancelTimer(interactiveTimer_);
}

void HomeView::reload() {
    // Content already at full alpha is left alone, so only a return after hideContent fades in.
    if (content->view->alpha < 1.f) AnimationUtils::fadeIn(content->view);
    lightAmbient->startFireflies();
}

void HomeView::startAnimation() {
    interactive = false;
    engine::Runtime& rt = engine::Runtime::current();
    for (engine::DisplayObject* o : {title, hero, btnSettings, btnShop}) o->alpha = 0.005f;
    promptText->alpha = 0.005f;
    AnimationUtils::fadeIn(title, 100);
    hero->alpha = 1.f;
    // The zoom starts when the entrance has finished, so the two do not move the hero at the same
    // time.
    AnimationUtils::fadeInUp2(hero, 300, [h = engine::weak(hero)]() {
        if (engine::DisplayObject* o = h.get()) AnimationUtils::inifiniteZoom(o, 0.03f, 700);
    });
    btnSettings->alpha = 0.3f;
    AnimationUtils::fadeInUp2(btnSettings, 600);
    AnimationUtils::fadeIn(btnShop, 700);
    engine::Weak<HomeView> self = engine::weak(this);
    // After a second the prompt rises from 0.005 to 0.1, so it stays faint.
    rt.performWithDelay(1000, [self]() {
        if (HomeView* v = self.get()) {
            if (!v->view) return;
            engine::Runtime::current().tweenTo(v->promptText, engine::TweenParams{}.set(engine::Prop::Alpha, 0.1f));
        }
    });
    // Without this, a second call would let touches in too early: with calls at 0 and 1000 ms, the
    // first timer would fire at 1300, only 300 ms into the new intro.
    if (interactiveTimer_) rt.cancelTimer(interactiveTimer_);
    interactiveTimer_ = rt.performWithDelay(INTERACTIVE_AFTER, []() { interactive = true; });
}

bool HomeView::touch(engine::TouchEvent& event) {
    if (!interactive) return false;
    // Earlier phases are taken but do nothing; the action waits for the release.
    if (event.phase != engine::TouchPhase::Ended) return true;
    const std::string& id = event.target ? event.target->name : "";
    if (id == "btnPlay") {
        startGame();
    } else if (id == "btnSettings") {
        hideContent({});
        Navigator::shared().gotoSettings();
    } else if (id == "btnShop") {
        hideContent({});
        Navigator::shared().gotoShop();
    }
    return true;
}

void HomeView::hideContent(std::function<void()> onComplete) {
    // Once a fade has begun, further calls return here and their onComplete is not run.
    if (content->view->alpha != 1.f) return;
    // Stops the hero's zoom before the content fades.
    engine::Runtime::current().tweens().cancel(hero);
    AnimationUtils::fadeOutNoReset(content->view, 0, std::move(onComplete));
}

bool HomeView::onBackPressed(const engine::KeyEvent&) { return content->view->alpha != 1.f; }

void HomeView::startGame() {
    // Cleared first, so a second tap cannot start the game again; it stays false until the timer
    // of a later startAnimation.
    interactive = false;
    lightAmbient->stopFireflies();
    Navigator::shared().gotoGame();
}

}  // namespace game

#include "game/screens/ScreenKit.h"

#include <algorithm>
#include <memory>

#include "engine/Runtime.h"
#include "game/ui/Button.h"
#include "game/fx/BgGlare.h"
#include "game/fx/TitleLeaf.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/ui/FontManager.h"
#include "game/core/Screen.h"

namespace game {
namespace ScreenKit {

namespace {
constexpr float kTitleSize = 50.f;
constexpr float kTitleShare = 0.85f;
constexpr float kRiseBy = 50.f;
constexpr float kDimmed = 0.005f;
const engine::Color kGlowCentre{0.13f, 0.2f, 0.14f, 1.f};
const engine::Color kGlowEdge{0.015f, 0.025f, 0.025f, 1.f};
constexpr float kBackdropAlpha = 0.93f;
}  // namespace

BgGlare* backdrop(ViewGroup* parent) {
    Options o;
    o.parent = parent;
    BgGlare* glare = add<BgGlare>(o);
    // A WIDTH-sided square leaves hard seams across a tall phone, with the raw game showing
    // above and below. Stretched over the whole screen, with the glow kept at its size and
    // centred DEFAULT_Y below the top, it stands behind the title as the light is meant to.
    if (auto* r = dynamic_cast<engine::Rect*>(glare->view)) {
        const float h = std::max(Screen::HEIGHT, Screen::WIDTH);
        r->setHeight(h);
        r->setPosition(Screen::CENTER_X, Screen::CENTER_Y);
        // A dim moss-green glow in a near-black cave: the screen's words are the brightest thing
        // on it, and the game beneath is only a shadow.
        r->fill = engine::Paint::radial(kGlowCentre, kGlowEdge, 0.5f,
                                        (BgGlare::DEFAULT_Y + (h - Screen::HEIGHT) / 2.f) / h,
                                        BgGlare::OUTER_RADIUS * 1.6f * Screen::WIDTH / h);
        r->alpha = kBackdropAlpha;
    }
    return glare;
}

TitleLeaf* titleLeaf(ViewGroup* parent, const std::string& frame, float margin) {
    TitleLeaf::Opts o;
    o.parent = parent;
    o.frame = frame;
    TitleLeaf* leaf = add<TitleLeaf>(o);
    leaf->view->setPosition(Screen::CENTER_X, Screen::TOP + leaf->view->height() / 2.f + margin);
    return leaf;
}

engine::Text* text(engine::Group* g, const std::string& text, const std::string& font, float size,
                   engine::Color fill, float x, float y, float wrapWidth) {
    engine::TextStyle s;
    s.font = FontManager::fontFile(font);
    s.size = size;
    s.wrapWidth = wrapWidth;
    s.align = engine::TextStyle::Align::Center;
    engine::Text* t = Display::newText(g, text, x, y, s, fill);
    // Wrapped lines of even length: no line ends the block with a word alone.
    if (wrapWidth > 0.f) t->balanceLines(wrapWidth);
    return t;
}

engine::Text* screenTitle(engine::Group* g, const std::string& title, const engine::DisplayObject* above,
                          float gap, engine::Color fill) {
    engine::Text* t = text(g, title, FontManager::getDefault(), kTitleSize, fill, Screen::CENTER_X, 0);
    fitTitle(t, title);
    t->setPosition(Screen::CENTER_X, bottomOf(above) + t->height() / 2.f + gap);
    return t;
}

void fitTitle(engine::Text* t, const std::string& title) {
    if (!t) return;
    t->setText(title);
    t->setFontSize(kTitleSize);
    // Our stand-in for the title font runs wider than the one the size was chosen for: a long
    // title shrinks until it fits the screen instead of running off both edges.
    const float room = titleRoom();
    if (t->width() > room) t->setFontSize(kTitleSize * room / t->width());
}

float titleRoom() { return Screen::WIDTH * kTitleShare; }

engine::Color titleColor() { return ColorUtils::accentGreen2(); }

Button* iconButton(ViewGroup* parent, const std::string& id, const std::string& frame, float x, float y,
                   float alpha, std::optional<float> touchSize,
                   std::function<void(engine::TouchEvent&)> onTouch) {
    Button::Opts o;
    o.parent = parent;
    o.id = id;
    o.frameName = frame;
    o.touchSize = touchSize;
    o.onTouch = std::move(onTouch);
    Button* b = add<Button>(o);
    b->view->setPosition(x, y);
    b->view->alpha = alpha;
    // Tools walking the display tree (the autoplayer) find the control by this name too.
    b->view->name = id;
    return b;
}

float bottomOf(const engine::DisplayObject* o) {
    if (!o) return 0.f;
    return o->y + (1.f - o->anchorY) * o->height() * o->yScale;
}

void dimAndReturn(engine::DisplayObject* backdrop, double delay) {
    if (!backdrop) return;
    engine::Runtime& rt = engine::Runtime::current();
    rt.tweens().cancel(backdrop);
    const float alpha = backdrop->alpha;
    backdrop->alpha = kDimmed;
    engine::TweenParams p;
    p.delay = delay;
    p.set(engine::Prop::Alpha, alpha);
    rt.tweenTo(backdrop, std::move(p));
}

void fromTransparent(engine::DisplayObject* o, double delay) {
    if (!o) return;
    engine::TweenParams p;
    p.delay = delay;
    p.set(engine::Prop::Alpha, 0.f);
    engine::Runtime::current().tweenFrom(o, std::move(p));
}

void riseIn(engine::DisplayObject* o, double delay, double time, std::function<void()> done) {
    if (!o) return;
    engine::TweenParams p;
    p.delay = delay;
    p.time = time;
    p.onComplete = std::move(done);
    p.set(engine::Prop::Alpha, 0.f).set(engine::Prop::Y, o->y + kRiseBy);
    engine::Runtime::current().tweenFrom(o, std::move(p));
}

}  // namespace ScreenKit
}  // namespace game

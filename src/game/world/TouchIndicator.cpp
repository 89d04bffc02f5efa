/*
 * Shows a ring that pops up at a touch point, and a badge with a crown and the best score. One
 * ring image is reused: it waits past the right edge, play brings it in and runs two chained
 * tweens, and cancel parks it again. The badge's best score lives in the context, and setScore
 * both raises it and redraws the text.
 */
#include "game/world/TouchIndicator.h"

#include <cmath>

#include "engine/Runtime.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/ui/FontManager.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

void TouchIndicator::onCreate(const Options&) {
    Props p;
    p.frameName = "touch_indicator";
    p.fill = engine::Paint::solid(ColorUtils::accentGreen());
    view = Display::newImage(nullptr, Screen::WIDTH + 200.f, 0, Globals::_IMAGE_PATH_, p);
    view->blendMode = engine::BlendMode::Add;
    view->alpha = 0.005f;
}

// A pop still running is cancelled first, so its tweens cannot change the values set here. A full
// pop lasts 350 + 50 + 150 = 550 ms.
void TouchIndicator::play(float x, float y) {
    if (!view) return;
    engine::Runtime& rt = runtime();
    rt.tweens().cancel(view);
    view->setPosition(x, y);
    view->setScale(1, 1);
    view->alpha = 1;
    engine::TweenParams grow;
    grow.time = 350;
    grow.easing = engine::Easing::outQuad;
    // Starting values: tweenFrom runs from these to what the view holds, so scale and alpha must
    // already be 1.
    grow.set(engine::Prop::XScale, 0.05f).set(engine::Prop::YScale, 0.05f).set(engine::Prop::Alpha, 0.1f);
    engine::Weak<TouchIndicator> self = engine::weak(this);
    grow.onComplete = [self]() {
        TouchIndicator* t = self.get();
        if (!t || !t->view) return;
        engine::TweenParams fade;
        fade.delay = 50;
        fade.time = 150;
        fade.easing = engine::Easing::outQuad;
        fade.set(engine::Prop::Alpha, 0.05f);
        fade.onComplete = [self]() {
            if (TouchIndicator* ti = self.get()) ti->cancel();
        };
        t->runtime().tweenTo(t->view, fade);
    };
    rt.tweenFrom(view, grow);
}

void TouchIndicator::cancel() {
    if (!view) return;
    // Destruction also comes through here, so a runtime may no longer exist.
    if (engine::Runtime::exists()) engine::Runtime::current().tweens().cancel(view);
    view->setPosition(Screen::WIDTH + 200.f, view->y);
}

void HighScore::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    engine::Group* g = Display::newGroup(nullptr);
    Props cp;
    cp.frameName = "ic_crown";
    engine::DisplayObject* crown = Display::newImage(g, 0, 0, Globals::_IMAGE_PATH_, cp);
    engine::TextStyle s;
    s.font = FontManager::fontFile(FontManager::getDigitsFont());
    s.size = 25;
    scoreNumber = Display::newText(g, o.score, 0, 0, s, ColorUtils::white());
    scoreNumber->anchorX = 0;
    scoreNumber->setPosition(crown->x + crown->width() / 2.f,
                             crown->y + crown->height() / 2.f - scoreNumber->height() / 2.f + 2.f);
    g->anchorChildren = true;
    if (o.scale) g->setScale(*o.scale, *o.scale);
    g->alpha = 0.8f;
    view = g;
}

// With no score the best is only redrawn. The text drops the fraction: 12.7 shows as 12.
void HighScore::setScore(std::optional<double> score) {
    double& best = context().highScoreBest();
    if (score && *score > best) best = *score;
    if (scoreNumber) scoreNumber->setText(std::to_string(static_cast<long long>(std::floor(best))));
}

}  // namespace game

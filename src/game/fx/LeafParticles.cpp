#include "game/fx/LeafParticles.h"

#include <cmath>

#include "engine/Runtime.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Pool.h"

namespace game {

void Glow::onCreate(const Options&) {
    Props p;
    p.frameName = "glow";
    p.width = 15;
    p.height = 20;
    p.alpha = 0.7f;
    p.fill = engine::Paint::solid(engine::Color{0.56f, 0.722f, 0.235f, 1.f});
    view = Display::newImage(nullptr, 0, 0, Globals::_IMAGE_PATH_, p);
    view->blendMode = engine::BlendMode::Add;
}

void Glow::start(float x, float y) {
    resume();
    view->setPosition(x, y);
    engine::Runtime& rt = runtime();
    cancelFade();
    engine::TweenParams p;
    p.time = 150;
    p.set(engine::Prop::XScale, 0.35f).set(engine::Prop::YScale, 0.35f).set(engine::Prop::Alpha, 0.1f);
    // The tween is on the dot's own view, whose tweens go with the dot (BaseView cancels them),
    // so the completion never outlives it; a bare pointer keeps the dot from allocating.
    p.onComplete = [this]() {
        fading_ = false;
        stop();
    };
    rt.tweenTo(view, p);
    fading_ = true;
}

void Glow::cancelFade() {
    // Only the dot's own fade tweens its view, so a dot that is not fading has nothing to
    // cancel and skips the search through every running tween (it is recycled from its own
    // fade's end, after that fade is over).
    if (!fading_) return;
    fading_ = false;
    if (engine::Runtime::exists()) engine::Runtime::current().tweens().cancel(view);
}

void Glow::resume() {
    isPause = false;
    hit = false;
    if (view) view->isVisible = true;
}

void Glow::preRecycle() {
    isPause = true;
    if (!view) return;
    cancelFade();
    view->isVisible = false;
    view->setScale(1, 1);
    view->alpha = 1;
}

void LeafParticles::start(PoolManager* pools, float x0, float y0, float x1, float y1, std::function<void()> done) {
    poolManager = pools;
    bX = x0;
    cX = x1 - x0;
    bY = y0;
    cY = y1 - y0;
    eX = x1;
    eY = y1;
    t = 0;
    d = DURATION;
    leftInterval = 0;
    px = x0;
    py = y0;
    dotsLaid = 0;
    onComplete = std::move(done);
    engine::Random& rnd = runtime().random();
    int a = rnd.next(6);
    engine::EasingFn easeA = a == 1 ? engine::Easing::inOutCubic : a <= 3 ? engine::Easing::inCirc : engine::Easing::linear;
    int b = rnd.next(4);
    engine::EasingFn easeB = b == 1 ? engine::Easing::outQuad : b <= 3 ? engine::Easing::inSine : engine::Easing::outSine;
    // The two axes arrive at different paces, so each trail curves its own way.
    if (rnd.next(4) >= 3) {
        xFunc = easeB;
        yFunc = easeA;
    } else {
        xFunc = easeA;
        yFunc = easeB;
    }
    context().fps().registerListener(this);
}

void LeafParticles::dot(float x, float y) {
    if (!poolManager) return;
    if (auto* g = dynamic_cast<Glow*>(poolManager->acquire("glow"))) g->start(x, y);
    ++dotsLaid;
}

void LeafParticles::onEnterFrame(const engine::FrameEvent&, float dt) {
    if (isPause) return;
    t = std::min(t + dt, DURATION);
    float x = xFunc(t, bX, cX, DURATION), y = yFunc(t, bY, cY, DURATION);
    if (px) move(x, y);
    if (t >= DURATION) {
        // The local copy keeps the callable alive should the callback replace onComplete, and the
        // trail is recycled only after it returns.
        auto done = onComplete;
        if (done) done();
        context().fps().unregisterListener(this);
        recycle();
    }
}

// Steps shorter than SPACING leave px and py where they are, so slow stretches add up over several
// frames until a dot is due.
void LeafParticles::move(float x, float y) {
    float dx = x - *px, dy = y - *py;
    float L = std::hypot(dx, dy);
    bool atEnd = x == eX && y == eY;
    if (L >= SPACING) {
        float ux = dx / L, uy = dy / L;
        // Above zero once a stretch has been laid: px and py then already carry a dot, so the
        // start moves on one spacing to avoid a second one there.
        if (leftInterval > 0) {
            px = *px + SPACING * ux;
            py = *py + SPACING * uy;
        }
        float qx = *px, qy = *py;
        dot(qx, qy);
        float s = SPACING;
        float lastX = qx, lastY = qy;
        // A first stretch of 10 units gets dots at 0, 3.2, 6.4 and 9.6, which leaves leftInterval
        // at 0.4 and the last dot as the next starting point.
        while (s < L) {
            lastX = *px + s * ux;
            lastY = *py + s * uy;
            dot(lastX, lastY);
            s += SPACING;
        }
        leftInterval = L - (s - SPACING);
        if (atEnd) dot(eX, eY);
        px = lastX;
        py = lastY;
    } else if (atEnd) {
        dot(x, y);
        px = x;
        py = y;
    }
}

void LeafParticles::preRecycle() {
    isPause = true;
    px.reset();
    py.reset();
    context().fps().unregisterListener(this);
}

}  // namespace game

/*
 * Lays a row of teeth from a pool and lengthens it as the world scrolls. initStrip must come
 * first, since build uses its layout and pool. build remembers the last tooth; onUpdate watches it
 * and builds the next stretch from its right edge. Teeth that leave on the left come back through
 * handler and onRecycle.
 */
#include "game/world/SpikeStrip.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "game/core/GameContext.h"
#include "game/core/Screen.h"
#include "game/world/Spike.h"

namespace game {

const char* SpikeStrip::frameFor(const char* const* frames, int count, int index) const {
    // index counts from 1, so the first count teeth show each frame once, in order; later ones get
    // a random frame.
    return frames[index <= count ? index - 1 : runtime().random().next(count) - 1];
}

float SpikeStrip::leftOf(const BuildOpts& options) { return options.left.value_or(Screen::LEFT - 20.f); }

RecycleHandler SpikeStrip::handler() {
    engine::Weak<SpikeStrip> self = engine::weak(this);
    return RecycleHandler([self](const RecycleEvent& e) {
        if (SpikeStrip* s = self.get()) s->onRecycle(e);
    });
}

void SpikeStrip::initStrip(const Layout& layout, float y, int count, int spares) {
    layout_ = layout;
    y_ = y;
    count_ = count;
    poolManager = std::make_unique<PoolManager>(context().pools(), runtime().random());
    Pool::Opts ro;
    ro.parent = this;
    ro.count = count;
    ro.spares = spares;
    ro.variants = layout.frameCount;  // frameFor's
    ro.objType = "rock";
    ro.onCreate = [this](ViewGroup* p, int i, const std::string& t, const std::string&, bool) {
        return createRock(p, i, t);
    };
    rocks_ = poolManager->registerPool("rock", ro);
}

PoolItem SpikeStrip::createRock(ViewGroup* p, int index, const std::string& type) {
    Spike::Opts o;
    o.parent = p;
    o.type = type;
    o.name = frameFor(layout_.frames, layout_.frameCount, index);
    o.speedScale = 1.f;
    o.onRecycle = handler();
    Spike* s = add<Spike>(o);
    s->view->anchorX = 0.5f;
    s->view->anchorY = layout_.anchorY;
    return s;
}

void SpikeStrip::reset() {
    // With lastRock null, onUpdate adds nothing until build is called again.
    if (poolManager) poolManager->recycleAll();
    // A tooth back in the pool no longer marks where the row ends.
    lastRock = nullptr;
}

void SpikeStrip::build(const BuildOpts& options) {
    const float left = leftOf(options);
    // With LEFT 0, WIDTH 480 and the default left of -20, the row ends at 700 when measured from
    // left and at 720 otherwise.
    const float end = (layout_.endFromLeft ? left : 0.f) + Screen::WIDTH * 1.5f;
    float x = left, w0 = 0.f;
    Spike* last = nullptr;
    engine::Random& rnd = runtime().random();
    do {
        auto* tooth = static_cast<Spike*>(rocks_->acquire());
        tooth->resume();
        if (layout_.scaleHi > 0) {
            const float s = static_cast<float>(rnd.next(layout_.scaleLo, layout_.scaleHi)) / 10.f;
            tooth->view->setScale(s, s);
        }
        // Never zero, so the row always advances.
        const float w = std::max(tooth->view->width(), 1.f);
        // Steps are tenths of the previous tooth's width: after one 50 wide, a draw of 8 moves 40,
        // and halfStep adds 15 for a new tooth 30 wide. The first tooth has w0 0 and so no gap.
        x += w0 * static_cast<float>(rnd.next(layout_.gapLo, layout_.gapHi)) / 10.f +
             (layout_.halfStep ? w * 0.5f : 0.f);
        tooth->view->setPosition(x, y_);
        w0 = w;
        last = tooth;
    } while (x + w0 <= end);
    lastRock = last;
}

// True once the row's right edge is within a quarter screen of the right side, so the next stretch
// is laid before the gap comes into view.
bool SpikeStrip::hasShown() const {
    return lastRock && lastRock->view &&
           lastRock->view->x + lastRock->view->width() * 0.5f <= Screen::WIDTH * 1.25f;
}

void SpikeStrip::onUpdate(float dt) {
    (void)dt;
    // A standing world brings nothing into view: a short last stretch waits for the scroll.
    if (rebuild || finalSpeed == 0.f || !hasShown()) return;
    rebuild = true;
    BuildOpts o;
    o.left = lastRock->view->x + lastRock->view->width() * 0.5f;
    build(o);
    rebuild = false;
}

void SpikeStrip::onRecycle(const RecycleEvent& event) {
    if (poolManager && event.target) poolManager->recycle(event.target->type, event.target);
}

void SpikeStrip::preDestroy() {
    // Both pointers lead to things the pool manager looks after, so they are dropped before it
    // lets go of them.
    lastRock = nullptr;
    rocks_ = nullptr;
    // The pieces are children: the pools only forget them, removeAll destroys them.
    if (poolManager) poolManager->destroyAll();
}

}  // namespace game

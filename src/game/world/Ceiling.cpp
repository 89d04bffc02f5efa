/*
 * Dresses the cave's top edge in two passes per build: the base class lays the teeth from the
 * layout handed to initStrip, then build scatters roots over the same span. onCreate must run
 * first, since it registers the pool that build takes its roots from.
 */
#include "game/world/Ceiling.h"

#include "engine/Runtime.h"
#include "game/core/Screen.h"
#include "game/world/Rope.h"

namespace game {

namespace {
const char* const kRockFrames[] = {"ceiling_01", "ceiling_02", "ceiling_03"};
const char* const kRopeFrames[] = {"rope_01", "rope_02", "rope_03", "rope_04"};
}  // namespace

void Ceiling::onCreate(const Options& options) {
    (void)options;
    Layout l;
    l.frames = kRockFrames;
    l.frameCount = ROCK_COUNT;
    l.anchorY = 0.f;
    // Teeth of random size overlap by up to their whole width.
    l.scaleLo = 5;
    l.scaleHi = 8;
    l.gapLo = 1;
    l.gapHi = 10;
    initStrip(l, ROCK_Y, ROCK_COUNT, ROCK_SPARES);
    Pool::Opts po;
    po.parent = this;
    po.count = ROPE_COUNT;
    po.spares = ROPE_SPARES;
    po.variants = ROPE_COUNT;  // frameFor's
    po.objType = "rope";
    po.onCreate = [this](ViewGroup* p, int i, const std::string& t, const std::string&, bool) {
        return createRope(p, i, t);
    };
    ropes_ = poolManager->registerPool("rope", po);
}

PoolItem Ceiling::createRope(ViewGroup* p, int index, const std::string& type) {
    Rope::Opts o;
    o.parent = p;
    o.type = type;
    o.name = frameFor(kRopeFrames, ROPE_COUNT, index);
    o.speedScale = Rope::SPEED_SCALE;
    o.onRecycle = handler();
    return add<Rope>(o);
}

void Ceiling::build(const BuildOpts& options) {
    SpikeStrip::build(options);
    const float left = leftOf(options);
    const float span = Screen::WIDTH * 1.5f;
    engine::Random& rnd = runtime().random();
    const int roots = rnd.next(5, 10);
    for (int i = 0; i < roots; ++i) {
        auto* root = static_cast<Rope*>(ropes_->acquire());
        root->resume();
        // The draw is in tenths: 5 to 8 gives a scale of 0.5 to 0.8.
        const float s = static_cast<float>(rnd.next(5, 8)) / 10.f;
        root->view->setScale(s, s);
        // The draw places the root's left edge and half the width moves that to its centre: a draw
        // of 100 and a width of 40 give left + 120. Draws are independent, so roots may overlap.
        const float rx =
            left + static_cast<float>(rnd.next(0, static_cast<int>(span))) + root->view->width() * 0.5f;
        root->view->setPosition(rx, Rope::Y);
    }
}

void Ceiling::preDestroy() {
    // This class does not delete the pool; it only drops its pointer.
    ropes_ = nullptr;
    SpikeStrip::preDestroy();
}

}  // namespace game

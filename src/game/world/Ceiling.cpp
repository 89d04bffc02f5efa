#include "game/world/Ceiling.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "game/world/Rope.h"
#include "game/world/Spike.h"
#include "game/core/Screen.h"

namespace game {

namespace {
const char* const kRockFrames[] = {"ceiling_01", "ceiling_02", "ceiling_03"};
const char* const kRopeFrames[] = {"rope_01", "rope_02", "rope_03", "rope_04"};

engine::Random& rnd() { return engine::Runtime::current().random(); }

// The first pieces show each frame once; later ones any of them.
const char* frameFor(const char* const* frames, int count, int index) {
    return frames[index <= count ? index - 1 : rnd().next(count) - 1];
}

void scaleTenths(BasePoolObject* piece, int lo, int hi) {
    const float s = static_cast<float>(rnd().next(lo, hi)) / 10.f;
    piece->displayObject()->setScale(s, s);
}
}  // namespace

void Ceiling::onCreate(const Options& options) {
    (void)options;
    initPoolManager();
}

RecycleHandler Ceiling::handler() {
    engine::Weak<Ceiling> self = engine::weak(this);
    return RecycleHandler([self](const RecycleEvent& e) {
        if (Ceiling* c = self.get()) c->onRecycle(e);
    });
}

void Ceiling::initPoolManager() {
    poolManager = std::make_unique<PoolManager>();
    Pool::Opts ro;
    ro.parent = this;
    ro.count = ROCK_COUNT;
    ro.objType = "rock";
    ro.onCreate = [this](ViewGroup* p, int i, const std::string& t, const std::string&, bool) {
        return createRock(p, i, t);
    };
    rocks_ = poolManager->registerPool("rock", ro);
    Pool::Opts po;
    po.parent = this;
    po.count = ROPE_COUNT;
    po.objType = "rope";
    po.onCreate = [this](ViewGroup* p, int i, const std::string& t, const std::string&, bool) {
        return createRope(p, i, t);
    };
    ropes_ = poolManager->registerPool("rope", po);
}

PoolItem Ceiling::createRock(ViewGroup* p, int index, const std::string& type) {
    Spike::Opts o;
    o.parent = p;
    o.type = type;
    o.name = frameFor(kRockFrames, ROCK_COUNT, index);
    o.speedScale = 1.f;
    o.onRecycle = handler();
    Spike* s = add<Spike>(o);
    s->view->anchorX = 0.5f;
    s->view->anchorY = 0.f;
    return s;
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

void Ceiling::reset() {
    if (poolManager) poolManager->recycleAll();
    // A tooth back in the pool no longer marks where the row ends.
    lastRock = nullptr;
}

void Ceiling::build(const BuildOpts& options) {
    const float left = options.left.value_or(Screen::LEFT - 20.f);
    const float span = Screen::WIDTH * 1.5f;
    float x = left, w0 = 0.f;
    Spike* last = nullptr;
    while (x + w0 < left + span) {
        auto* tooth = static_cast<Spike*>(rocks_->acquire());
        tooth->resume();
        scaleTenths(tooth, 5, 8);
        // Never zero, so the row always advances.
        const float w = std::max(tooth->view->width(), 1.f);
        x += w0 * static_cast<float>(rnd().next(1, 10)) / 10.f;
        tooth->view->setPosition(x, ROCK_Y);
        w0 = w;
        last = tooth;
    }
    lastRock = last;
    const int roots = rnd().next(5, 10);
    for (int i = 0; i < roots; ++i) {
        auto* root = static_cast<Rope*>(ropes_->acquire());
        root->resume();
        scaleTenths(root, 5, 8);
        const float rx =
            left + static_cast<float>(rnd().next(0, static_cast<int>(span))) + root->view->width() * 0.5f;
        root->view->setPosition(rx, Rope::Y);
    }
}

bool Ceiling::hasShown() const {
    return lastRock && lastRock->view &&
           lastRock->view->x + lastRock->view->width() * 0.5f <= Screen::WIDTH * 1.25f;
}

void Ceiling::onUpdate(float dt) {
    (void)dt;
    // A standing world brings nothing into view: a short last stretch waits for the scroll.
    if (rebuild || finalSpeed == 0.f || !hasShown()) return;
    rebuild = true;
    BuildOpts o;
    o.left = lastRock->view->x + lastRock->view->width() * 0.5f;
    build(o);
    rebuild = false;
}

void Ceiling::onRecycle(const RecycleEvent& event) {
    if (poolManager && event.target) poolManager->recycle(event.target->type, event.target);
}

void Ceiling::preDestroy() {
    lastRock = nullptr;
    rocks_ = ropes_ = nullptr;
    // The pieces are children: the pools only forget them, removeAll destroys them.
    if (poolManager) poolManager->destroyAll();
}

}  // namespace game

#include "game/world/Floor.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "game/world/Spike.h"
#include "game/core/Screen.h"

namespace game {

namespace {
const char* const kRockFrames[] = {"floor_01", "floor_02", "floor_03", "floor_04", "floor_05"};

engine::Random& rnd() { return engine::Runtime::current().random(); }
}  // namespace

void Floor::onCreate(const Options& options) {
    (void)options;
    initPoolManager();
}

void Floor::initPoolManager() {
    poolManager = std::make_unique<PoolManager>();
    Pool::Opts ro;
    ro.parent = this;
    ro.count = ROCK_COUNT;
    ro.objType = "rock";
    ro.onCreate = [this](ViewGroup* p, int i, const std::string& t, const std::string&, bool) {
        return createRock(p, i, t);
    };
    rocks_ = poolManager->registerPool("rock", ro);
}

PoolItem Floor::createRock(ViewGroup* p, int index, const std::string& type) {
    Spike::Opts o;
    o.parent = p;
    o.type = type;
    o.name = kRockFrames[index <= ROCK_COUNT ? index - 1 : rnd().next(ROCK_COUNT) - 1];
    o.speedScale = 1.f;
    engine::Weak<Floor> self = engine::weak(this);
    o.onRecycle = RecycleHandler([self](const RecycleEvent& e) {
        if (Floor* f = self.get()) f->onRecycle(e);
    });
    return add<Spike>(o);
}

void Floor::reset() {
    if (poolManager) poolManager->recycleAll();
    lastRock = nullptr;
}

void Floor::build(const BuildOpts& options) {
    const float left = options.left.value_or(Screen::LEFT - 20.f);
    // An absolute x: later builds only top the row up to it.
    const float limit = Screen::WIDTH * 1.5f;
    const float y = Screen::BOTTOM + 5.f;
    float x = left, w0 = 0.f, reach = 0.f;
    Spike* last = nullptr;
    while (reach <= limit) {
        auto* tooth = static_cast<Spike*>(rocks_->acquire());
        tooth->resume();
        const float w = std::max(tooth->view->width(), 1.f);
        x += w0 * static_cast<float>(rnd().next(2, 5)) / 10.f + w * 0.5f;
        tooth->view->anchorX = 0.5f;
        tooth->view->anchorY = 1.f;
        tooth->view->setPosition(x, y);
        w0 = w;
        reach = x + w;
        last = tooth;
    }
    lastRock = last;
}

bool Floor::hasShown() const {
    return lastRock && lastRock->view &&
           lastRock->view->x + lastRock->view->width() * 0.5f <= Screen::WIDTH * 1.25f;
}

void Floor::onUpdate(float dt) {
    (void)dt;
    if (rebuild || finalSpeed == 0.f || !hasShown()) return;
    rebuild = true;
    BuildOpts o;
    o.left = lastRock->view->x + lastRock->view->width() * 0.5f;
    build(o);
    rebuild = false;
}

void Floor::onRecycle(const RecycleEvent& event) {
    if (poolManager && event.target) poolManager->recycle(event.target->type, event.target);
}

void Floor::preDestroy() {
    lastRock = nullptr;
    rocks_ = nullptr;
    if (poolManager) poolManager->destroyAll();
}

}  // namespace game

/*
 * Keeps an energy level between FLOOR and FULL and shows it as the scale and tint of a disc. The
 * frame drain, gains and losses all pass through updateCapacity, which clamps the level, picks the
 * colour and reports running out. A gain borrows a flare from a pool and a loss runs an emitter
 * for half a second. onCreate registers the frame listener that drives the drain, and preDestroy
 * has to remove it.
 */
#include "game/world/Energy.h"

#include "engine/ImageSheet.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/Shapes.h"
#include "game/core/GameContext.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

void LightFlare::onCreate(const Options&) {
    Props p;
    p.frameName = "light_flare";
    p.fill = engine::Paint::solid(ColorUtils::accentGreen());
    // Parked far to the side until playGainEffect gives it a place on the meter.
    view = Display::newImage(nullptr, Screen::WIDTH + 200.f, 0, Globals::_IMAGE_PATH_, p);
    view->blendMode = engine::BlendMode::Screen;
}

void LightFlare::onUpdate(float dt) {
    if (isPause || !view) return;
    ++count;
    // The factor is −1, 0 or 1, so the flare jitters rather than turns steadily: at 60 updates a
    // second a step is 7 degrees either way or none.
    view->rotation += dt * 420.f * static_cast<float>(runtime().random().next(-1, 1));
    if (count >= 60) recycle();
}

void LightFlare::resume() {
    hit = false;
    isPause = false;
    if (view) view->isVisible = true;
}

void LightFlare::preRecycle() {
    isPause = true;
    count = 0;
    if (!view) return;
    view->isVisible = false;
    // Picks the angle for the next use while the flare is hidden.
    view->rotation = static_cast<float>(runtime().random().next(0, 360));
}

void Energy::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    size = FULL;
    Props cp;
    cp.frameName = "energy_full";
    cp.width = 35;
    cp.height = 35;
    cp.alpha = 0.9f;
    capacity = Display::newImage(group(), 0, 0, Globals::_IMAGE_PATH_, cp);
    capacity->blendMode = engine::BlendMode::Screen;
    Props op;
    op.frameName = "touch_indicator";
    op.width = 43;
    op.height = 43;
    outline = Display::newImage(group(), -0.2f, -0.2f, Globals::_IMAGE_PATH_, op);
    outline->blendMode = engine::BlendMode::Screen;
    Props lp;
    lp.frameName = "leaf_small";
    leaf = Display::newImage(group(), 0, 0, Globals::_IMAGE_PATH_, lp);
    onRunoutEnergy = o.onRunoutEnergy;
    draining = false;

    engine::Weak<Energy> self = engine::weak(this);
    // The flares keep copies of this handler, so it holds the meter weakly and does nothing once
    // that is gone.
    RecycleHandler back([self](const RecycleEvent& e) {
        if (Energy* en = self.get()) en->onRecycle(e);
    });
    Pool::Opts fo;
    fo.parent = this;
    fo.count = 3;
    fo.spares = 5;  // made ahead, so a burst of catches grows the pool without allocating
    fo.objType = "light_flare";
    fo.registry = &context().pools();
    fo.onCreate = [back](ViewGroup* parent, int, const std::string& type, const std::string&, bool) -> PoolItem {
        Options lo;
        lo.parent = parent;
        lo.type = type;
        lo.onRecycle = back;
        // Qualified because the member add(float) would hide the function template here.
        return game::add<LightFlare>(lo);
    };
    flares = std::make_unique<Pool>(fo);

    engine::EmitterParams ep;
    ep.radiusX = ep.radiusY = 20;
    ep.maker = [] {
        auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(Globals::_IMAGE_PATH_));
        return std::make_unique<engine::Image>(sheet, sheet->indexOf("glow"));
    };
    ep.firstUse = [&rnd = runtime().random()](engine::DisplayObject& o) {
        static const float scales[] = {0.3f, 0.4f, 0.5f};
        // next(3) counts from 1, hence the −1 for the array index.
        float s = scales[rnd.next(3) - 1];
        o.setScale(s, s);
    };
    // Bursts of up to 15 a tenth of a second, each glow out for 0.4 s.
    ep.reserve = 5 * 15;
    ep.blendMode = engine::BlendMode::Add;
    ep.colors = {engine::Color{0.56f, 0.722f, 0.235f, 1}};
    ep.interval = 100;
    ep.count = 2;
    // Redrawn after each burst, so the count of 2 holds for the first burst only.
    ep.afterEmission = [&rnd = runtime().random()](engine::EmitterParams& p) { p.count = rnd.next(5, 15); };
    ep.startAlpha = 0;
    ep.lifeAlpha = 1;
    ep.endAlpha = 0;
    ep.fadeIn = 0;
    ep.fadeOut = 400;
    ep.speed = 0.1f;
    ep.gravityY = 0.2f;
    energyLostVent = std::make_unique<engine::Emitter>(runtime(), group(), ep, "energy_lost");
    context().fps().registerListener(this);
}

void Energy::add(float units) {
    // The tally is not clamped as the level is: a leaf caught at full energy still counts. One
    // unit is worth 4 of energy, so a creature's −5 takes 20.
    collected += units;
    updateCapacity(units * PER_UNIT);
    if (units > 0) playGainEffect();
    else playLostEffect();
}

void Energy::updateCapacity(float delta) {
    float e = size + delta;
    if (e <= FLOOR) e = FLOOR;  // never below the floor, which is what running out means
    if (e > FULL) e = FULL;
    size = e;
    if (e <= WARNING) warning();
    else safe();
    // A level of 40 shows the disc at 0.4 of its full size.
    if (capacity) capacity->setScale(e * 0.01f, e * 0.01f);
    if (e <= FLOOR && onRunoutEnergy) {
        if (engine::Trace::isOpen()) engine::Trace::emit("energy", {{"event", "run_out"}});
        // Draining stops before the callback, so the next frame does not report the same run-out
        // again.
        stopDraining();
        onRunoutEnergy();
    }
}

void Energy::drainAll() {
    playLostEffect();
    // The level is at most FULL, so this lands on the floor from wherever it stands. The collected
    // tally stays as it was.
    updateCapacity(-FULL);
}

// Leaves draining as it is; starting and stopping the drain is up to the caller.
void Energy::reset() {
    collected = 0;
    setCapacityFull();
    safe();
}

void Energy::setCapacityFull() {
    size = FULL;
    if (capacity) capacity->setScale(1, 1);
}

void Energy::playGainEffect() {
    // The cast holds because this pool's onCreate makes nothing but LightFlare.
    auto* f = static_cast<LightFlare*>(flares->acquire());
    f->resume();
    engine::Random& rnd = runtime().random();
    f->view->setPosition(static_cast<float>(rnd.next(-2, 2)), static_cast<float>(rnd.next(-2, 2)));
}

void Energy::playLostEffect() {
    engine::Runtime& rt = runtime();
    energyLostVent->stop();
    energyLostVent->params().count = 2;
    energyLostVent->start();
    // Without this the timer of an earlier loss would cut the new effect short: with losses at 0
    // and 300 ms the emitter must stop at 800, not at 500.
    if (lostTimerId) rt.cancelTimer(lostTimerId);
    engine::Weak<Energy> self = engine::weak(this);
    lostTimerId = rt.performWithDelay(500, [self]() {
        if (Energy* e = self.get()) {
            // The timer is spent, so its id must not be cancelled later.
            e->lostTimerId = 0;
            if (e->energyLostVent) e->energyLostVent->stop();
        }
    });
}

void Energy::warning() {
    engine::Color c = ColorUtils::orange();
    for (engine::DisplayObject* o : {static_cast<engine::DisplayObject*>(capacity), static_cast<engine::DisplayObject*>(outline),
                                     static_cast<engine::DisplayObject*>(leaf)})
        if (o) o->tint = c;
}

void Energy::safe() {
    for (engine::DisplayObject* o : {static_cast<engine::DisplayObject*>(capacity), static_cast<engine::DisplayObject*>(outline),
                                     static_cast<engine::DisplayObject*>(leaf)})
        if (o) o->tint = engine::Color{1, 1, 1, 1};
}

void Energy::onEnterFrame(const engine::FrameEvent& event, float dt) {
    updateChildren(dt);
    // A frame of 0.05 s takes 0.2; with no leaves a full meter lasts about 25 s.
    if (draining) updateCapacity(-DRAIN * dt);
    // Event time is in milliseconds, so the level is traced at most once a second.
    if (engine::Log::enabled() && draining && event.time - lastReport_ >= 1000.0) {
        lastReport_ = event.time;
        engine::Trace::emit("energy", {{"event", "level"}, {"size", size}});
    }
}

void Energy::onRecycle(const RecycleEvent& event) {
    if (flares) flares->recycle(event.target);
}

void Energy::preDestroy() {
    if (flares) flares->destroy();
    energyLostVent.reset();
    // The cancel is skipped when the runtime has already gone.
    if (lostTimerId && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(lostTimerId);
    context().fps().unregisterListener(this);
}

}  // namespace game

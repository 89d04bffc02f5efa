/*
 * Sets up a single emitter of glowing dots along a line and leaves it idle until start is called.
 * The emitter exists from onCreate to preDestroy; outside that span start and stop do nothing.
 * Each dot gets its scale and velocity from callbacks that draw on the runtime's generator.
 */
#include "game/fx/Fireflies.h"

#include "engine/ImageSheet.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

namespace {}  // namespace

void Fireflies::onCreate(const Options&) {
    engine::EmitterParams ep;
    ep.shape = engine::EmitterParams::Shape::Line;
    ep.lineFrom = {0.f, 0.f};
    ep.lineTo = {Screen::WIDTH, 0.f};
    ep.interval = INTERVAL;
    ep.count = COUNT;
    ep.maker = [] {
        auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(Globals::_IMAGE_PATH_));
        return std::make_unique<engine::Image>(sheet, sheet->indexOf("glow"));
    };
    ep.firstUse = [&rnd = runtime().random()](engine::DisplayObject& o) {
        // One of five sizes, 0.4 to 0.8 in steps of 0.1: a draw of 6 gives 0.6.
        float s = static_cast<float>(rnd.next(4, 8)) / 10.f;
        o.setScale(s, s);
    };
    ep.blendMode = engine::BlendMode::Add;
    ep.colors = {engine::Color{1.f, 1.f, 1.f, 1.f}, engine::Color{0.9f, 0.9f, 1.f, 1.f}};
    ep.startAlpha = 1.f;
    ep.lifeAlpha = 1.f;
    ep.endAlpha = 0.f;
    ep.fadeIn = 10.0;
    ep.lifeTime = 0.0;
    // A dot lasts 10 + 0 + 10000 ms, so at 2 every 800 ms about 25 are out together after the
    // first ten seconds.
    ep.fadeOut = FADE_OUT;
    // Up at 0.5 or 1 unit a frame, sideways at -0.5, 0 or 0.5.
    ep.velocity = [&rnd = runtime().random()] {
        return engine::Point{0.5f * static_cast<float>(rnd.next(-1, 1)),
                             -0.5f * static_cast<float>(rnd.next(1, 2))};
    };
    ep.gravityX = 0.f;
    ep.gravityY = 0.f;
    ep.scaleRate = 1.f;
    emitter = std::make_unique<engine::Emitter>(runtime(), group(), std::move(ep), "fireflies");
}

void Fireflies::start() {
    if (emitter) emitter->start();
}

void Fireflies::stop() {
    if (emitter) emitter->stop();
}

void Fireflies::preDestroy() {
    if (!emitter) return;
    emitter->stop();
    emitter.reset();
}

}  // namespace game

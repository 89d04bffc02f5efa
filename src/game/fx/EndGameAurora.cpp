/*
 * Describes two line emitters, tall glowing columns and small fireflies, and starts both as soon
 * as the view is created. Each is filled in as a parameter block, moved into an emitter that draws
 * into this view's group, and held by name in one emitter group. The makers and the velocity
 * function are callbacks, so random sizes and speeds are drawn when the emitters call them.
 * Teardown stops the whole group before destroying it.
 */
#include "game/fx/EndGameAurora.h"

#include <memory>
#include <utility>

#include "engine/ImageSheet.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/fx/Glare.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

namespace {
const engine::Color GREEN{0.56f, 0.722f, 0.235f, 1.f};
}  // namespace

void EndGameAurora::onCreate(const Options&) {
    engine::Runtime& rt = runtime();
    const float w = rt.display.contentWidth, h = rt.display.contentHeight;

    engine::EmitterParams col;
    col.shape = engine::EmitterParams::Shape::Line;
    // The line covers the middle two thirds of the width at two thirds of the height: on a 480 by
    // 320 display, from x 80 to 400 at y 213.
    col.lineFrom = {w / 6.f, h / 2.f + h / 6.f};
    col.lineTo = {w - w / 6.f, h / 2.f + h / 6.f};
    // Binds the runtime's generator by reference, since the callback outlives onCreate and its
    // locals.
    col.maker = [&rnd = runtime().random()] {
        auto img = std::make_unique<engine::Image>(Glare::TEXTURE,
                                                   static_cast<float>(rnd.next(COLUMN_MIN_W, COLUMN_MAX_W)),
                                                   static_cast<float>(rnd.next(COLUMN_MIN_H, COLUMN_MAX_H)));
        img->anchorX = 0.5f;
        img->anchorY = 1.f;
        return img;
    };
    // Each column's size is drawn as it is made, so they are made as they go out.
    col.reserve = 0;
    col.colors = {GREEN, engine::Color{0.f, 0.1f, 0.f, 1.f}};
    col.cycleColors = true;
    col.blendMode = engine::BlendMode::Screen;
    col.interval = COLUMN_INTERVAL;
    col.count = 1;
    col.startAlpha = 0.f;
    col.lifeAlpha = COLUMN_ALPHA;
    col.endAlpha = 0.f;
    col.fadeIn = 500.0;
    col.lifeTime = 0.0;
    col.fadeOut = 1500.0;
    col.speed = COLUMN_SPEED;
    col.directions = {{0, 0}, {180, 180}};
    col.scaleRate = COLUMN_SCALE_RATE;
    emitters.add(std::make_unique<engine::Emitter>(rt, group(), std::move(col), "aurora"));

    engine::EmitterParams ff;
    ff.shape = engine::EmitterParams::Shape::Line;
    ff.lineFrom = {0.f, Screen::BOTTOM + 10.f};
    ff.lineTo = {Screen::WIDTH, Screen::BOTTOM + 10.f};
    ff.maker = [] {
        auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(Globals::_IMAGE_PATH_));
        return std::make_unique<engine::Image>(sheet, sheet->indexOf("glow"));
    };
    ff.firstUse = [&rnd = runtime().random()](engine::DisplayObject& o) {
        const float s = static_cast<float>(rnd.next(4, 8)) / 10.f;
        o.setScale(s, s);
    };
    // Green holds two of the three places, so an even pick gives twice as much green as white.
    ff.colors = {engine::Color{1.f, 1.f, 1.f, 1.f}, GREEN, GREEN};
    ff.blendMode = engine::BlendMode::Add;
    ff.interval = FIREFLY_INTERVAL;
    ff.count = FIREFLY_COUNT;
    ff.startAlpha = 1.f;
    ff.lifeAlpha = 1.f;
    ff.endAlpha = 0.f;
    ff.fadeIn = 10.0;
    ff.lifeTime = 0.0;
    // A firefly lasts about 10 s, so at 7 every 800 ms some 87 are out once the flow is steady.
    ff.fadeOut = 10000.0;
    ff.velocity = [&rnd = runtime().random()] {
        return engine::Point{0.5f * static_cast<float>(rnd.next(-1, 1)),
                             -0.5f * static_cast<float>(rnd.next(1, 2))};
    };
    ff.scaleRate = 1.f;
    emitters.add(std::make_unique<engine::Emitter>(rt, group(), std::move(ff), "fireflies"));

    emitters.startAll();
}

void EndGameAurora::preDestroy() {
    emitters.stopAll();
    emitters.destroyAll();
}

}  // namespace game

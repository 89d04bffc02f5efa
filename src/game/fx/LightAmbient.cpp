/*
 * Creates the shafts, glares and fireflies as children of this group and keeps plain pointers to
 * them. Counts and places are drawn at random once, in onCreate; shafts and glares are handed the
 * group's speed. The start and stop calls pass straight to the fireflies and do nothing while
 * there are none.
 */
#include "game/fx/LightAmbient.h"

#include <cmath>

#include "engine/Runtime.h"
#include "game/fx/Fireflies.h"
#include "game/fx/Glare.h"
#include "game/fx/Light.h"
#include "game/core/Screen.h"

namespace game {

namespace {
// A whole number within [lo, hi].
float wholeBetween(engine::Random& rnd, float lo, float hi) {
    // Rounds inwards so the result stays within the limits: 120.5 to 480 draws from 121 to 480.
    // The range must hold at least one whole number.
    return static_cast<float>(rnd.next(static_cast<int>(std::ceil(lo)), static_cast<int>(std::floor(hi))));
}
}  // namespace

void LightAmbient::onCreate(const Options&) {
    createLights();
    createGlares();
    createFireflies();
}

void LightAmbient::createLights() {
    int n = runtime().random().next(2, 3);
    for (int i = 0; i < n; ++i) {
        Options lo;
        lo.parent = this;
        lo.speed = speed;
        Light* light = add<Light>(lo);
        light->setPosition(wholeBetween(runtime().random(), Screen::WIDTH * 0.25f, Screen::WIDTH), 0.f);
        lights.push_back(light);
    }
}

void LightAmbient::createGlares() {
    int n = runtime().random().next(1, 2);
    float px = 0.f, py = 0.f;
    for (int i = 0; i < n; ++i) {
        Options go;
        go.parent = this;
        go.speed = speed;
        Glare* glare = add<Glare>(go);
        float x = 0.f, y = 0.f;
        const float maxY = Screen::HEIGHT * 0.75f;
        // With WIDTH 480 and HEIGHT 320 the first glare lands at x 50 to 430, y 50 to 240. If it
        // lands at x 390, the next would need x 440 or more, past 430, so it goes to (0, 0).
        if (!(Screen::WIDTH - 50.f <= px + 50.f || maxY <= py + 50.f)) {
            x = wholeBetween(runtime().random(), px + 50.f, Screen::WIDTH - 50.f);
            y = wholeBetween(runtime().random(), py + 50.f, maxY);
        }
        glare->setPosition(x, y);
        px = x;
        py = y;
        glares.push_back(glare);
    }
}

void LightAmbient::createFireflies() {
    Options fo;
    fo.parent = this;
    // The emitter's line is at y 0 of its own group, so this shift alone puts it below the edge.
    // Rising 0.5 or 1 unit a frame, a firefly needs 240 or 120 frames to come into view.
    fo.viewData = {{engine::Prop::Y, Screen::BOTTOM + 120.f}};
    fireflies = add<Fireflies>(fo);
}

void LightAmbient::startFireflies() {
    if (fireflies) fireflies->start();
}

void LightAmbient::stopFireflies() {
    if (fireflies) fireflies->stop();
}

void LightAmbient::postDestroy() {
    fireflies = nullptr;
    lights.clear();
    glares.clear();
}

}  // namespace game

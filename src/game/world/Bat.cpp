#include "game/world/Bat.h"

#include "engine/ImageSheet.h"
#include "engine/Shapes.h"
#include "game/core/GameContext.h"
#include "game/core/Screen.h"

namespace game {

Bat::~Bat() { stopFlying(); }

void Bat::onPreCreate(Opts& options) {
    if (options.name.empty()) options.name = "bat";
    engine::Sequence flap;
    flap.name = "bat";
    // Four frames in 300 ms give each one 75 ms.
    flap.time = FLAP_MS;
    flap.loopCount = 0;
    for (const char* frame : {"bat_01", "bat_02", "bat_03", "bat_04"})
        flap.frames.push_back(sheetInfo->indexOf(frame));
    options.sequenceData = {flap};
}

void Bat::onPostCreate(const Opts& options) {
    (void)options;
    engine::Sprite* s = sprite();
    if (!s) return;
    // The body name is no atlas frame: show the sequence's first frame again, and take the
    // recycle limit from the bat's real width.
    s->setFrameNumber(1);
    // The frames' pictures reach past their boxes (the bat is drawn larger than its box, at the
    // pixels it is shown with); the width is the box's.
    offset = Screen::LEFT - Screen::WIDTH * 0.5f - s->width() * 0.5f;
}

void Bat::playAttributes() {
    if (engine::Sprite* s = sprite()) s->play();
    if (attribute == 2 && view) startFlying(view->x, view->y);
}

void Bat::startFlying(float x, float y) {
    if (!view) return;
    view->setPosition(x, y - FLIGHT_RANGE);
    baseY = y;
    flying = true;
    flyAnimator = engine::Stroke{0.f, FLIGHT_DURATION, y - FLIGHT_RANGE, 2 * FLIGHT_RANGE};
    context().fps().registerListener(this);
    ticking_ = true;
}

void Bat::stopFlying() {
    flying = false;
    // Makes repeated calls harmless, as when a recycled bat is later destroyed.
    if (!ticking_) return;
    context().fps().unregisterListener(this);
    ticking_ = false;
}

void Bat::fly(float dt) {
    if (!view) return;
    const float y = flyAnimator.swing(dt, engine::Easing::inOutQuad, baseY + FLIGHT_RANGE,
                                      baseY - FLIGHT_RANGE, 2 * FLIGHT_RANGE);
    view->setPosition(view->x, y);
}

void Bat::onEnterFrame(const engine::FrameEvent& event, float dt) {
    (void)event;
    if (flying) fly(dt);
}

void Bat::preRecycle() {
    PhysicObject::preRecycle();
    if (engine::Sprite* s = sprite()) s->pause();
    stopFlying();
}

void Bat::preDestroy() { stopFlying(); }

// The cast relies on the sequence from onPreCreate, which makes the view a sprite; a null view
// stays null.
engine::Sprite* Bat::sprite() const { return static_cast<engine::Sprite*>(view); }

}  // namespace game

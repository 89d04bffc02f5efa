/*
 * Draws a hero as two images in one group, the eyes above the body, and blinks by a chain of
 * one-shot timers. startBlink begins the chain and each blink books the next, until one finds
 * blinking off or the eyes gone. The timers hold weak references, so they may outlast the
 * character.
 */
#include "game/world/Character.h"

#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/world/PhysicsData.h"

namespace game {

std::string Character::eyesFrameOf(const std::string& heroFrame) {
    std::string e = heroFrame;
    // Matches at the start only; a name without "hero" there comes back unchanged.
    if (e.rfind("hero", 0) == 0) e.replace(0, 4, "eyes");
    return e;
}

void Character::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    std::string frame = o.frameName.empty() ? "hero_01" : o.frameName;
    Props hp;
    hp.frameName = frame;
    hero = Display::newImage(group(), 0, 0, Globals::_IMAGE_PATH_, hp);
    Props ep;
    ep.frameName = eyesFrameOf(frame);
    eyes = Display::newImage(group(), 0, 0, Globals::_IMAGE_PATH_, ep);
    // The table gives the eyes' top-left corner inside the body image.
    HeroTables::Eyes at = HeroTables::shared().eyes.count(ep.frameName) ? HeroTables::shared().eyes.at(ep.frameName)
                                                                         : HeroTables::Eyes{};
    // Corner to centre: with a body 60 wide, eyes 20 wide and at.x 25, x is 25 − 30 + 10 = 5.
    eyes->setPosition(at.x - hero->width() * 0.5f + eyes->width() * 0.5f,
                      at.y - hero->height() * 0.5f + eyes->height() * 0.5f);
    if (o.scale) group()->setScale(*o.scale, *o.scale);
    blinking = false;
}

void Character::startBlink() {
    if (blinking) return;
    blinking = true;
    blink();
}

// A blink already booked ends at the flag, while the return to full alpha ignores it.
void Character::stopBlink() { blinking = false; }

void Character::blink() {
    if (!blinking || !eyes) return;
    eyes->alpha = 0.2f;
    engine::Runtime& rt = runtime();
    engine::Weak<Character> self = engine::weak(this);
    rt.performWithDelay(100, [self]() {
        if (Character* c = self.get())
            if (c->eyes) c->eyes->alpha = 1.f;
    });
    rt.performWithDelay(rt.random().next(20, 25) * 100.0, [self]() {
        if (Character* c = self.get()) c->blink();
    });
}

void Character::postDestroy() {
    blinking = false;
    hero = nullptr;
    eyes = nullptr;
}

}  // namespace game

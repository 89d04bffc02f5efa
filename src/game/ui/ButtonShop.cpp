/*
 * Runs a carousel of hero figures that are all built up front and shown by fading. Each step fades
 * the shown hero out and the next one in, then books the following step with a one-shot timer.
 * rotateTimer_ holds that pending step, with 0 for none, so that restarting or destroying the view
 * can cancel it.
 */
#include "game/ui/ButtonShop.h"

#include <cstdio>

#include "engine/Runtime.h"
#include "game/world/Character.h"
#include "game/ui/AnimationUtils.h"

namespace game {

void ButtonShop::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    characterList.clear();
    for (int i = 1; i <= HERO_COUNT; ++i) {
        char frame[16];
        std::snprintf(frame, sizeof(frame), "hero_%02d", i);
        Character::Opts co;
        co.parent = this;
        co.frameName = frame;
        co.scale = FIGURE_SCALE;
        Character* c = add<Character>(co);
        c->view->alpha = 0.f;
        characterList.push_back(c);
    }
    currentCharacterIndex = 1;
    prevCharacter = characterList.front();
    prevCharacter->view->alpha = 1.f;
    prevCharacter->startBlink();
    if (o.onTouch) view->touchListener = o.onTouch;
    view->focusable = bool(o.onTouch);
    // Takes the first step at once: the index goes from 1 to 2, so hero 1 fades out while hero 2
    // fades in.
    startRotateCharacters();
}

void ButtonShop::rotateCharacters() {
    rotateTimer_ = 0;
    if (stopRotate || characterList.empty()) return;
    // The index counts from 1 and wraps: 3 % 10 + 1 is 4, and 10 % 10 + 1 is 1.
    currentCharacterIndex = currentCharacterIndex % HERO_COUNT + 1;
    Character* next = characterList[static_cast<size_t>(currentCharacterIndex - 1)];
    if (prevCharacter) {
        AnimationUtils::fadeOut(prevCharacter->view);
        prevCharacter->stopBlink();
    }
    AnimationUtils::fadeIn(next->view);
    next->startBlink();
    prevCharacter = next;
    engine::Weak<ButtonShop> self = engine::weak(this);
    rotateTimer_ = runtime().performWithDelay(ROTATE_INTERVAL, [self]() {
        if (ButtonShop* b = self.get()) b->rotateCharacters();
    });
}

void ButtonShop::startRotateCharacters() {
    stopRotate = false;
    // A step already waiting would make two carousels out of one.
    if (rotateTimer_) runtime().cancelTimer(rotateTimer_);
    rotateCharacters();
}

// Only raises the flag; a waiting timer still fires, and rotateCharacters then returns early.
void ButtonShop::stopRotateCharacters() { stopRotate = true; }

void ButtonShop::preDestroy() {
    // A carousel of a screen that is gone has nothing to turn.
    stopRotateCharacters();
    if (rotateTimer_) runtime().cancelTimer(rotateTimer_);
    rotateTimer_ = 0;
    for (Character* c : characterList) c->stopBlink();
    characterList.clear();
    prevCharacter = nullptr;
}

}  // namespace game

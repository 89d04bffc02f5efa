#include "game/services/SoundManager.h"

#include "engine/Runtime.h"
#include "game/persist/Preferences.h"

namespace game {

namespace {
struct Sounds {
    engine::Audio::Sound background, click, jump, chain, die, leafCollected;
    bool loaded = false;
    engine::TimerId stopTimer = 0;
};
Sounds gSounds;

engine::Audio* mixer() { return engine::Audio::current(); }
bool soundOn() { return Preferences::shared().getBool("soundOn", true); }
bool musicOn() { return Preferences::shared().getBool("musicOn", true); }
}  // namespace

void SoundManager::init() {
    engine::Audio* a = mixer();
    if (gSounds.loaded || !a) return;
    gSounds.background = a->loadStream("asset/sounds/background.mp3", "background");
    gSounds.click = a->loadSound("asset/sounds/click.mp3", "click");
    gSounds.jump = a->loadSound("asset/sounds/jump.wav", "jump");
    gSounds.chain = a->loadSound("asset/sounds/chain.wav", "chain");
    gSounds.die = a->loadSound("asset/sounds/die.mp3", "die");
    gSounds.leafCollected = a->loadSound("asset/sounds/leaf_collect.mp3", "leafCollected");
    a->setVolume(1.f, CHANNEL_BACKGROUND);
    a->setVolume(1.f, CHANNEL_UI);
    a->setVolume(1.f, CHANNEL_EFFECT);
    a->setVolume(0.85f, CHANNEL_JUMP);
    gSounds.loaded = true;
}

bool SoundManager::loaded() { return gSounds.loaded; }

void SoundManager::playBackground() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !musicOn()) return;
    // A music switch turned on again within a second must not be stopped by the pending stop.
    if (gSounds.stopTimer) engine::Runtime::current().cancelTimer(gSounds.stopTimer);
    gSounds.stopTimer = 0;
    a->play(gSounds.background, CHANNEL_BACKGROUND, -1);
    a->fade(CHANNEL_BACKGROUND, 1.f, 1000);
}

void SoundManager::stopBackground() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a) return;
    a->fade(CHANNEL_BACKGROUND, 0.f, 1000);
    engine::Runtime& rt = engine::Runtime::current();
    if (gSounds.stopTimer) rt.cancelTimer(gSounds.stopTimer);
    gSounds.stopTimer = rt.performWithDelay(1000, []() {
        gSounds.stopTimer = 0;
        if (engine::Audio* m = mixer()) m->stop(CHANNEL_BACKGROUND);
    });
}

void SoundManager::playClick() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !soundOn()) return;
    if (a->isChannelPlaying(CHANNEL_UI)) a->stop(CHANNEL_UI);
    a->play(gSounds.click, CHANNEL_UI);
}

void SoundManager::playJump() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !soundOn()) return;
    if (a->isChannelPlaying(CHANNEL_JUMP)) a->stop(CHANNEL_JUMP);
    a->play(gSounds.jump, CHANNEL_JUMP);
}

void SoundManager::playDie() {
    engine::Audio* a = mixer();
    if (gSounds.loaded && a && soundOn()) a->play(gSounds.die);
}

void SoundManager::playLeafCollected() {
    engine::Audio* a = mixer();
    if (gSounds.loaded && a && soundOn()) a->play(gSounds.leafCollected);
}

void SoundManager::playChain() {
    engine::Audio* a = mixer();
    if (gSounds.loaded && a && soundOn()) a->play(gSounds.chain);
}

void SoundManager::playEnergyLost() {}

void SoundManager::destroy() {
    engine::Audio* a = mixer();
    if (a) {
        for (engine::Audio::Sound* s : {&gSounds.background, &gSounds.click, &gSounds.jump, &gSounds.chain, &gSounds.die,
                                        &gSounds.leafCollected})
            a->dispose(*s);
    }
    if (gSounds.stopTimer && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(gSounds.stopTimer);
    gSounds = Sounds{};
}

}  // namespace game

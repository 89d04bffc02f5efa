/*
 * Keeps the loaded sounds, the pending music stop and the player's switches in one file-wide
 * state, gSounds. init must fill it first: until then, or without a mixer, the play calls return
 * silently. A play checks loading, mixer and switch in turn, then picks a variation where the
 * sound has several. Music fades out before a timer stops its channel, so starting, stopping and
 * destroying all have to deal with that timer.
 */
#include "game/services/SoundManager.h"

#include <cstdint>
#include <vector>

#include "engine/Runtime.h"
#include "game/persist/Preferences.h"

namespace game {

namespace {
// The variations of one sound: a small generator of its own picks each time another one than
// the last.
struct Variations {
    std::vector<engine::Audio::Sound> sounds;
    // The seed must not be zero, because xorshift would then yield zero for ever. It is fixed, so
    // the order of variations repeats after each load.
    uint32_t state = 0x9E3779B9u;
    size_t last = 0;
    const engine::Audio::Sound* next() {
        if (sounds.empty()) return nullptr;
        if (sounds.size() > 1) {
            state ^= state << 13;  // xorshift32
            state ^= state >> 17;
            state ^= state << 5;
            // The step lies between 1 and size - 1, so it cannot land on the same index again.
            // With 4 sounds, last = 3 and a remainder of 2, the next is (3 + 1 + 2) % 4 = 2. Two
            // sounds simply alternate.
            last = (last + 1 + state % (sounds.size() - 1)) % sounds.size();
        }
        return &sounds[last];
    }
};

struct Sounds {
    engine::Audio::Sound background, chain, die;
    Variations click, jump, leafCollected;
    bool loaded = false;
    // Zero means that no stop is pending.
    engine::TimerId stopTimer = 0;
    // The player's switches; without them the initial ones (both on).
    Preferences* switches = nullptr;
};
Sounds gSounds;

// Loads "stem.ext", "stem_2.ext" ... "stem_<count>.ext" under one trace name; a file that does not
// load is left out (and logged).
Variations loadVariations(engine::Audio& a, const std::string& stem, const std::string& ext, int count,
                          const std::string& name) {
    Variations v;
    for (int i = 1; i <= count; ++i) {
        std::string path = "asset/sounds/" + stem + (i > 1 ? "_" + std::to_string(i) : "") + ext;
        engine::Audio::Sound s = a.loadSound(path, name);
        if (s.id) v.sounds.push_back(s);
    }
    return v;
}

engine::Audio* mixer() { return engine::Audio::current(); }
bool soundOn() { return !gSounds.switches || gSounds.switches->getBool("soundOn", true); }
bool musicOn() { return !gSounds.switches || gSounds.switches->getBool("musicOn", true); }
}  // namespace

void SoundManager::init(Preferences& prefs) {
    // Set before the early return, so a later init with other preferences switches over to them
    // even though it loads nothing.
    gSounds.switches = &prefs;
    engine::Audio* a = mixer();
    // Without a mixer, loaded stays false and a later init can still load the sounds.
    if (gSounds.loaded || !a) return;
    gSounds.background = a->loadStream("asset/sounds/background.mp3", "background");
    gSounds.click = loadVariations(*a, "click", ".mp3", 3, "click");
    gSounds.jump = loadVariations(*a, "jump", ".wav", 4, "jump");
    gSounds.chain = a->loadSound("asset/sounds/chain.wav", "chain");
    gSounds.die = a->loadSound("asset/sounds/die.mp3", "die");
    gSounds.leafCollected = loadVariations(*a, "leaf_collect", ".mp3", 4, "leafCollected");
    a->setVolume(1.f, CHANNEL_BACKGROUND);
    a->setVolume(1.f, CHANNEL_UI);
    a->setVolume(1.f, CHANNEL_EFFECT);
    a->setVolume(0.85f, CHANNEL_JUMP);
    gSounds.loaded = true;
}


void SoundManager::playBackground() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !musicOn()) return;
    // A music switch turned on again within a second must not be stopped by the pending stop.
    if (gSounds.stopTimer) engine::Runtime::current().cancelTimer(gSounds.stopTimer);
    gSounds.stopTimer = 0;
    a->play(gSounds.background, CHANNEL_BACKGROUND, -1);
    // Brings the channel back up to full volume, which an earlier stopBackground may have faded
    // down.
    a->fade(CHANNEL_BACKGROUND, 1.f, 1000);
}

// Does not ask musicOn, so the music can still be stopped once its switch is off.
void SoundManager::stopBackground() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a) return;
    a->fade(CHANNEL_BACKGROUND, 0.f, 1000);
    engine::Runtime& rt = engine::Runtime::current();
    // A second stop within the second replaces the first timer, so the channel stops when the
    // newer fade ends.
    if (gSounds.stopTimer) rt.cancelTimer(gSounds.stopTimer);
    gSounds.stopTimer = rt.performWithDelay(1000, []() {
        // Cleared first, so nobody later cancels a timer that has already run. The mixer is looked
        // up again because it may have gone during the wait.
        gSounds.stopTimer = 0;
        if (engine::Audio* m = mixer()) m->stop(CHANNEL_BACKGROUND);
    });
}

void SoundManager::playClick() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !soundOn()) return;
    const engine::Audio::Sound* click = gSounds.click.next();
    if (!click) return;
    // A quick second click cuts the first one short and takes over its channel.
    if (a->isChannelPlaying(CHANNEL_UI)) a->stop(CHANNEL_UI);
    a->play(*click, CHANNEL_UI);
}

void SoundManager::playJump() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !soundOn()) return;
    const engine::Audio::Sound* jump = gSounds.jump.next();
    if (!jump) return;
    if (a->isChannelPlaying(CHANNEL_JUMP)) a->stop(CHANNEL_JUMP);
    a->play(*jump, CHANNEL_JUMP);
}

void SoundManager::playDie() {
    engine::Audio* a = mixer();
    if (gSounds.loaded && a && soundOn()) a->play(gSounds.die);
}

void SoundManager::playLeafCollected() {
    engine::Audio* a = mixer();
    if (!gSounds.loaded || !a || !soundOn()) return;
    if (const engine::Audio::Sound* leaf = gSounds.leafCollected.next()) a->play(*leaf);
}

void SoundManager::playChain() {
    engine::Audio* a = mixer();
    if (gSounds.loaded && a && soundOn()) a->play(gSounds.chain);
}

void SoundManager::playEnergyLost() {}

// Sounds can be disposed of only through a mixer, and the timer is cancelled only if a runtime
// still exists. Both come before the reset, which would lose the handles and the timer id. The
// reset also drops the switches.
void SoundManager::destroy() {
    engine::Audio* a = mixer();
    if (a) {
        for (engine::Audio::Sound* s : {&gSounds.background, &gSounds.chain, &gSounds.die}) a->dispose(*s);
        for (Variations* v : {&gSounds.click, &gSounds.jump, &gSounds.leafCollected})
            for (engine::Audio::Sound& s : v->sounds) a->dispose(s);
    }
    if (gSounds.stopTimer && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(gSounds.stopTimer);
    gSounds = Sounds{};
}

void SoundManager::forget(const Preferences& prefs) {
    // Compared by address, so preferences that are going away do not detach newer ones already in
    // use. Afterwards both switches count as on.
    if (gSounds.switches == &prefs) gSounds.switches = nullptr;
}

}  // namespace game

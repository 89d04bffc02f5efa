/*
 * Plays the game's sounds through the current mixer, which is looked up at each use and may be
 * missing. init loads the sounds and sets loaded_; until then, and again after destroy, the play
 * methods return without a sound. Stopping the music takes two steps, a fade and then a timer that
 * stops the channel, and stopTimer_ links stopBackground, playBackground and destroy so that a
 * pending stop can be cancelled.
 */
#include "game/services/SoundManager.h"

#include "engine/Runtime.h"
#include "game/persist/Preferences.h"

namespace game {

namespace {
engine::Audio* mixer() { return engine::Audio::current(); }
}  // namespace

// Steps forward from the last index by 1 to size - 1 places, so it cannot land on the same sound
// again. With 4 sounds, last = 2 and state % 3 = 1, the new index is (2 + 1 + 1) % 4 = 0. A single
// sound skips the step, which would otherwise divide by zero. The state must never be 0, because
// xorshift would then stay at 0.
const engine::Audio::Sound* SoundManager::Variations::next() {
    if (sounds.empty()) return nullptr;
    if (sounds.size() > 1) {
        state ^= state << 13;  // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        last = (last + 1 + state % (sounds.size() - 1)) % sounds.size();
    }
    return &sounds[last];
}

// Loads "stem.ext", "stem_2.ext" ... "stem_<count>.ext" under one trace name; a file that does not
// load is left out (and logged).
SoundManager::Variations SoundManager::loadVariations(engine::Audio& a, const std::string& stem,
                                                      const std::string& ext, int count, const std::string& name) {
    Variations v;
    for (int i = 1; i <= count; ++i) {
        std::string path = "asset/sounds/" + stem + (i > 1 ? "_" + std::to_string(i) : "") + ext;
        engine::Audio::Sound s = a.loadSound(path, name);
        // An id of 0 marks a failed load. Leaving it out keeps next from choosing a silent entry;
        // if no file loads, next returns null and the play methods do nothing.
        if (s.id) v.sounds.push_back(s);
    }
    return v;
}

SoundManager::SoundManager(engine::Runtime& rt, Preferences& switches) : rt_(rt), switches_(switches) {}

SoundManager::~SoundManager() { destroy(); }

bool SoundManager::soundOn() const { return switches_.getBool("soundOn", true); }
bool SoundManager::musicOn() const { return switches_.getBool("musicOn", true); }

void SoundManager::init() {
    engine::Audio* a = mixer();
    // Without a mixer loaded_ stays false, so a later init can still load the sounds.
    if (loaded_ || !a) return;
    background_ = a->loadStream("asset/sounds/background.mp3", "background");
    click_ = loadVariations(*a, "click", ".mp3", 3, "click");
    jump_ = loadVariations(*a, "jump", ".wav", 4, "jump");
    chain_ = a->loadSound("asset/sounds/chain.wav", "chain");
    die_ = a->loadSound("asset/sounds/die.mp3", "die");
    leafCollected_ = loadVariations(*a, "leaf_collect", ".mp3", 4, "leafCollected");
    a->setVolume(1.f, CHANNEL_BACKGROUND);
    a->setVolume(1.f, CHANNEL_UI);
    a->setVolume(1.f, CHANNEL_EFFECT);
    a->setVolume(0.85f, CHANNEL_JUMP);
    loaded_ = true;
}

void SoundManager::playBackground() {
    engine::Audio* a = mixer();
    if (!loaded_ || !a || !musicOn()) return;
    // A music switch turned on again within a second must not be stopped by the pending stop.
    if (stopTimer_) rt_.cancelTimer(stopTimer_);
    stopTimer_ = 0;
    a->play(background_, CHANNEL_BACKGROUND, -1);
    a->fade(CHANNEL_BACKGROUND, 1.f, 1000);
}

// The music switch is not consulted here, so music already playing can be faded out after the
// switch is turned off.
void SoundManager::stopBackground() {
    engine::Audio* a = mixer();
    if (!loaded_ || !a) return;
    a->fade(CHANNEL_BACKGROUND, 0.f, 1000);
    engine::Runtime& rt = rt_;
    // A second stop replaces the pending one, so the channel is stopped 1000 ms after the latest
    // fade began, when that fade has run its length.
    if (stopTimer_) rt.cancelTimer(stopTimer_);
    // destroy cancels the pending stop, so the timer never outlives this manager.
    stopTimer_ = rt.performWithDelay(1000, [this]() {
        // Cleared first, so that playBackground or destroy does not later cancel a timer that has
        // already fired.
        stopTimer_ = 0;
        if (engine::Audio* m = mixer()) m->stop(CHANNEL_BACKGROUND);
    });
}

void SoundManager::playClick() {
    engine::Audio* a = mixer();
    if (!loaded_ || !a || !soundOn()) return;
    const engine::Audio::Sound* click = click_.next();
    if (!click) return;
    // Clicks share one channel, so a quick second click cuts off the first instead of overlapping
    // it. Jumps do the same on their own channel.
    if (a->isChannelPlaying(CHANNEL_UI)) a->stop(CHANNEL_UI);
    a->play(*click, CHANNEL_UI);
}

void SoundManager::playJump() {
    engine::Audio* a = mixer();
    if (!loaded_ || !a || !soundOn()) return;
    // Drawn only after the checks above, so muted jumps do not advance the order of the
    // variations.
    const engine::Audio::Sound* jump = jump_.next();
    if (!jump) return;
    if (a->isChannelPlaying(CHANNEL_JUMP)) a->stop(CHANNEL_JUMP);
    a->play(*jump, CHANNEL_JUMP);
}

void SoundManager::playDie() {
    engine::Audio* a = mixer();
    if (loaded_ && a && soundOn()) a->play(die_);
}

void SoundManager::playLeafCollected() {
    engine::Audio* a = mixer();
    if (!loaded_ || !a || !soundOn()) return;
    if (const engine::Audio::Sound* leaf = leafCollected_.next()) a->play(*leaf);
}

void SoundManager::playChain() {
    engine::Audio* a = mixer();
    if (loaded_ && a && soundOn()) a->play(chain_);
}

void SoundManager::playEnergyLost() {}

void SoundManager::destroy() {
    engine::Audio* a = mixer();
    if (a) {
        for (engine::Audio::Sound* s : {&background_, &chain_, &die_}) a->dispose(*s);
        for (Variations* v : {&click_, &jump_, &leafCollected_})
            for (engine::Audio::Sound& s : v->sounds) a->dispose(s);
    }
    // Outside the mixer test on purpose: the timer holds a bare pointer to this manager and must
    // be cancelled even when the mixer is gone.
    if (stopTimer_) rt_.cancelTimer(stopTimer_);
    // Blank handles keep a second destroy, such as the destructor's, from disposing of the same
    // sounds again. Fresh Variations also restart their generators, so the order repeats after
    // another init.
    background_ = chain_ = die_ = engine::Audio::Sound{};
    click_ = jump_ = leafCollected_ = Variations{};
    loaded_ = false;
    stopTimer_ = 0;
}

}  // namespace game

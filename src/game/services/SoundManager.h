#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/Audio.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace game {

class Preferences;

// The game's one owner of sound: loads the sounds once, gives each kind its channel and
// volume, and plays one sound per game event. Each play reads the player's switches afresh
// ("musicOn" for the music, "soundOn" for the rest), so the options panel takes effect at once.
// The click, the jump and the leaf come in a few close variations (jump.wav, jump_2.wav ...),
// played in an order of the sound manager's own that never gives the same one twice running;
// the game's random generator is not touched, so play does not change with the sound. The
// game context owns one, over its preferences.
class SoundManager {
public:
    static constexpr int CHANNEL_BACKGROUND = 1;
    static constexpr int CHANNEL_UI = 2;
    static constexpr int CHANNEL_EFFECT = 3;
    static constexpr int CHANNEL_JUMP = 4;

    // The switches are read from switches at every play; the music's pending stop waits on
    // rt, which outlives the manager.
    SoundManager(engine::Runtime& rt, Preferences& switches);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Loads the sounds and sets the channel volumes (a second call loads nothing).
    void init();
    void playBackground();
    void stopBackground();
    void playClick();
    void playJump();
    void playDie();
    void playLeafCollected();
    void playChain();
    void playEnergyLost();
    // Releases every sound; plays are silent until init runs again.
    void destroy();

private:
    // The variations of one sound: a small generator of its own picks each time another one
    // than the last.
    struct Variations {
        std::vector<engine::Audio::Sound> sounds;
        uint32_t state = 0x9E3779B9u;
        size_t last = 0;
        const engine::Audio::Sound* next();
    };
    static Variations loadVariations(engine::Audio& a, const std::string& stem, const std::string& ext, int count,
                                     const std::string& name);
    bool soundOn() const;
    bool musicOn() const;

    engine::Runtime& rt_;
    Preferences& switches_;
    engine::Audio::Sound background_, chain_, die_;
    Variations click_, jump_, leafCollected_;
    bool loaded_ = false;
    engine::TimerId stopTimer_ = 0;
};

}  // namespace game

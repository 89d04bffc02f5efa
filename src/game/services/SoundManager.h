#pragma once

#include <string>

#include "engine/audio/Audio.h"

namespace game {

class Preferences;

// The game's one owner of sound: loads the sounds once, gives each kind its channel and
// volume, and plays one sound per game event. Each play reads the player's switches afresh
// ("musicOn" for the music, "soundOn" for the rest), so the options panel takes effect at once.
// The click, the jump and the leaf come in a few close variations (jump.wav, jump_2.wav ...),
// played in an order of the sound manager's own that never gives the same one twice running;
// the game's random generator is not touched, so play does not change with the sound.
class SoundManager {
public:
    static constexpr int CHANNEL_BACKGROUND = 1;
    static constexpr int CHANNEL_UI = 2;
    static constexpr int CHANNEL_EFFECT = 3;
    static constexpr int CHANNEL_JUMP = 4;

    // Loads the sounds and sets the channel volumes (a second call loads nothing); the switches
    // are read from prefs at every play until destroy, or until prefs goes (forget).
    static void init(Preferences& prefs);
    // Stops reading switches from prefs, when they are the ones in use: their owner is going.
    static void forget(const Preferences& prefs);
    static void playBackground();
    static void stopBackground();
    static void playClick();
    static void playJump();
    static void playDie();
    static void playLeafCollected();
    static void playChain();
    static void playEnergyLost();
    // Releases every sound; plays are silent until init runs again.
    static void destroy();
};

}  // namespace game

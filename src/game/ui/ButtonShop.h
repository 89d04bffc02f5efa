#pragma once

#include <functional>
#include <vector>

#include "engine/Events.h"
#include "engine/Timers.h"
#include "game/core/ViewGroup.h"

namespace game {

class Character;

// The home screen's way to the hero selection: a carousel of the ten heroes, small, one shown
// at a time and blinking, the next one fading in every 5 s. Touches go straight to the
// listener, with no click and no bounce.
class ButtonShop : public ViewGroup {
public:
    static constexpr int HERO_COUNT = 10;
    static constexpr float FIGURE_SCALE = 0.4f;
    static constexpr double ROTATE_INTERVAL = 5000.0;  // ms

    struct Opts : Options {
        std::function<bool(engine::TouchEvent&)> onTouch;
    };

    std::vector<Character*> characterList;
    int currentCharacterIndex = 1;  // 1 to 10
    Character* prevCharacter = nullptr;
    bool stopRotate = false;

    void onCreate(const Options& options) override;
    // One step: the next hero (after 10 comes 1) fades in and blinks, the shown one fades out;
    // the next step comes 5 s later. Nothing while stopped.
    void rotateCharacters();
    void startRotateCharacters();
    // The pending step then does nothing and schedules no other.
    void stopRotateCharacters();
    void preDestroy() override;

private:
    engine::TimerId rotateTimer_ = 0;
};

}  // namespace game

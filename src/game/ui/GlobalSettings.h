#pragma once

#include "engine/Events.h"
#include "game/core/ViewGroup.h"

namespace game {

class Button;
class ButtonToggle;

// The options panel: a row of small buttons along the bottom edge that the game-over, pause and
// settings screens carry. Music and sound switches, the leaderboard, the achievements, and one
// button that rates or shares the game, chosen by a coin when the panel is built. The screen
// that makes it slides it in as part of its own entrance. Its buttons answer at once, whatever
// the screen's own entrance is doing.
class GlobalSettings : public ViewGroup {
public:
    static constexpr float ROW_ABOVE_BOTTOM = 35.f;
    static constexpr float PLACE_SPACING = 75.f;  // between neighbouring places, room allowing
    static constexpr float SIDE_MARGIN = 24.f;    // an outer button's centre from the edge, at least
    static constexpr float SWITCH_SIZE = 27.f;
    static constexpr float TOUCH_SIZE = 40.f;

    ButtonToggle* btnSound = nullptr;
    ButtonToggle* btnMusic = nullptr;
    Button* btnLeaderboard = nullptr;
    Button* btnAchievement = nullptr;
    Button* btnRate = nullptr;  // id "btnRate" or, by the coin, the share button "btnShare"

    void onCreate(const Options& options) override;
    // What the row's buttons do, each bound to its own button.
    void setMusicPreference(bool isOn);
    void setSoundPreference(bool isOn);
    void gotoAchievements();
    void gotoLeaderboard();
    void rate();
    void share();

    // The x of place i (0 to 5, left to right) of the row; place 4 stays empty. Places are
    // PLACE_SPACING apart around CENTER_X, closer together where the screen is too narrow for
    // the whole row.
    static float placeX(int i);
};

}  // namespace game

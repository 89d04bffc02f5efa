#pragma once

#include "game/core/ViewGroup.h"

namespace game {

class ChainPanel;

// The help screen's tutorial: three signboards hanging from one point on chains of three
// lengths, so they settle at three heights. tut3 is built first (drawn lowest, longest chains),
// tut1 last (shortest chains, on top).
class TutPanel : public ViewGroup {
public:
    static constexpr float FONT_SIZE = 14.f;
    static constexpr float BOARD_WIDTH = 128.f;
    static constexpr double HIDE_DELAY_TUT2 = 100.0, HIDE_DELAY_TUT3 = 300.0;  // ms

    ChainPanel* tut1 = nullptr;
    ChainPanel* tut2 = nullptr;
    ChainPanel* tut3 = nullptr;

    void onCreate(const Options& options) override;
    // Drops tut1, tut2 and tut3, in that order, in at (x, y).
    void showAt(float x, float y);
    // Pulls the boards up out of the screen, one after another, then destroys the whole panel.
    void hide();
    void preDestroy() override;
};

}  // namespace game

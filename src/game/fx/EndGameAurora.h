#pragma once

#include "engine/particles/Emitter.h"
#include "game/core/ViewGroup.h"

namespace game {

// The finale's aurora: green columns of light swaying up from below the screen ("aurora") and
// rising green and white fireflies ("fireflies"), one emitter group in this view's display
// group, running from creation until the view is destroyed.
class EndGameAurora : public ViewGroup {
public:
    static constexpr double COLUMN_INTERVAL = 5.0, FIREFLY_INTERVAL = 800.0;  // ms
    static constexpr int FIREFLY_COUNT = 7;
    static constexpr float COLUMN_ALPHA = 0.2f;
    static constexpr float COLUMN_SPEED = 1.1f;  // units a frame
    // One factor for both axes: the column shortens 0.1 % a frame and narrows with it.
    static constexpr float COLUMN_SCALE_RATE = 0.999f;
    static constexpr int COLUMN_MIN_W = 80, COLUMN_MAX_W = 150, COLUMN_MIN_H = 160, COLUMN_MAX_H = 600;

    engine::EmitterGroup emitters{"end_game"};

    engine::Emitter* aurora() const { return emitters.get("aurora"); }
    engine::Emitter* fireflies() const { return emitters.get("fireflies"); }

    void onCreate(const Options& options) override;
    void preDestroy() override;
};

}  // namespace game

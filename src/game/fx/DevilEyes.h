#pragma once

#include "game/core/View.h"

namespace game {

// A pair of eyes ("eyes") watching from the dark between two trees. They scroll and wrap
// with the row they sit in and blink now and then. Both screens show the forest without them.
class DevilEyes : public View {
public:
    static constexpr float ALPHA = 0.7f;
    static constexpr float BLINK = 0.15f;  // seconds shut

    float offset = 0.f;
    float hideOffset = 0.f;
    // Seconds until the eyes next shut (or, while shut, open again).
    float blinkIn = 0.f;
    bool shut = false;

    void onCreate(const Options& options) override;
    void onUpdate(float dt) override;
};

}  // namespace game

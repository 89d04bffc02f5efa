#pragma once

#include <string>

#include "game/core/View.h"

namespace game {

// A faint round glare: the soft glow texture (a plain image file, not an atlas frame) drawn
// 200 × 200 at alpha 0.05. It drifts at 0.15 of the scroll speed and wraps around.
class Glare : public View {
public:
    static constexpr float SIZE = 200.f;
    static constexpr float ALPHA = 0.05f;
    static constexpr float SPEED_SCALE = 0.15f;
    static inline const std::string TEXTURE = "asset/images/glow_soft.png";

    float offset = 0.f;

    void onCreate(const Options& options) override;
    void onUpdate(float dt) override;
    // How far right a glare that has left on the left is moved.
    float wrapDistance() const;
};

}  // namespace game

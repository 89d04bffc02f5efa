#pragma once

#include "engine/Color.h"
#include "game/core/View.h"

namespace game {

// The soft spot of light behind an overlay screen's title: a WIDTH × WIDTH square centred on
// the screen, near-black with a white glow on its vertical centre line.
class BgGlare : public View {
public:
    static constexpr float DEFAULT_Y = 120.f;  // the glow's height when viewData gives no y
    static constexpr float INNER_RADIUS = 0.13f, OUTER_RADIUS = 0.7f;
    static constexpr float ALPHA = 0.85f;

    void onCreate(const Options& options) override;
    // The gradient's centre as fractions of the square (0.5, y ÷ HEIGHT).
    static engine::Paint paint(float glowY);
};

}  // namespace game

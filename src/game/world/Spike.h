#pragma once

#include <string>

#include "game/core/View.h"

namespace game {

// One rock tooth of the cave's ceiling or floor: pure scenery, no body. Scrolls with the world
// and asks its container to take it back once it is past offset on the left.
// Pooled: preRecycle leaves it paused and hidden; the inherited resume shows it again.
class Spike : public View {
public:
    struct Opts : Options {
        std::string name;  // atlas frame
    };

    // Recycle limit for x: far enough left that the whole image has left the screen.
    float offset = 0.f;

    // The image of option name at a random scale of 0.7 to 1.0.
    void onCreate(const Options& options) override;
    // A spare draws its scale here.
    void onFirstUse() override;
    // Recycles at x <= offset, otherwise moves by finalSpeed × dt.
    void onUpdate(float dt) override;
    void preRecycle() override;

private:
    void drawScale();
    bool scaleDrawn_ = false;
};

}  // namespace game

#pragma once

#include "engine/Color.h"

namespace game {

// The colour of the cave as the journey goes deeper: cold blue water-light at the first level,
// moss green in the middle, amber embers, then violet at the last, so each stretch of the
// sixteen levels feels like a new part of the cave. Pure colour: it draws nothing random.
class CaveGrade {
public:
    // The grade's light at a level (1 to 16; outside that range, the nearest end).
    static engine::Color at(float level);
    // The play screen's colours under a grade light: the far background, and the three rows of
    // trees from the back (misty, lit) to the front (near-black silhouettes).
    static engine::Color depth(engine::Color light);
    static engine::Color treeRow(engine::Color light, int row);

    // Eases the present light towards the level's over about two seconds of frames.
    void aim(float level);
    // One frame's step; answers whether the light changed.
    bool step();
    const engine::Color& light() const { return light_; }
    // Jumps to the level's light at once (a new run).
    void reset(float level);

private:
    engine::Color light_ = at(1.f);
    engine::Color target_ = light_;
};

}  // namespace game

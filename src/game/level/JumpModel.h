#pragma once

#include <string>
#include <vector>

namespace game {

struct BlockRecord;

// The hero's jumps, worked out on paper: the model the block checker and the design tool judge
// a block with. It knows the hero's real numbers (jump velocities 700 × press and 3000 × press
// for presses of 0.125 to 0.2 s, gravity 9.8 m/s² at 30 units per metre times the hero's
// gravity scale 5, a circle of radius 16) and the extents of every body, and it asks whether a
// player who can choose when to let go and for how long can get from the left edge of a block
// to its end rock without touching a saw, a hanging bat or the side of a rock.
//
// What it leaves to play: moving creatures (flying bats, spiders, maces) are passed by timing,
// rolling is taken as free, and every rock kind is taken at its least helpful variant (the
// narrowest top for standing and the widest, deepest body for bumping into).
class JumpModel {
public:
    static constexpr float kGravity = 9.8f * 30.f * 5.f;  // units/s², with the gravity scale
    static constexpr float kJumpX = 700.f, kJumpY = 3000.f;
    static constexpr float kPressMin = 0.125f, kPressMax = 0.2f;
    static constexpr float kHeroRadius = 16.f;
    static constexpr float kRoadTop = 93.75f;
    // After landing on a floating rock the hero must be off again within this distance of
    // rolling (the rock starts to fall 300 ms after the landing).
    static constexpr float kFloatingStay = 30.f;
    // The previous block ends in a rock at road height; the hero may be anywhere on its last
    // stretch, and must reach this block's end rock with as much room to spare.
    static constexpr float kHandOver = 30.f;
    // Take-off points are tried every kStep units.
    static constexpr float kStep = 3.f;

    // The extents of a rock kind (type 1 to 5), taken over its variants.
    struct RockSize {
        float minWidth, maxWidth, maxDepth;
    };
    static RockSize rockSize(int type);
    // Highest point of a jump above its take-off, and how far it carries on level ground.
    static float apex(float press);
    static float range(float press);

    struct Result {
        bool crossable = false;
        // The widest take-off window (in units of the hero's travel) that every jump of some
        // way through allows: the margin a player has; negative when there is no way.
        float window = -1.f;
        // Where the furthest reachable landing lies (block x), for the report on a failure.
        float furthest = 0.f;
        // For each object of the record: true for a leaf that some jump or roll of a way
        // through collects.
        std::vector<bool> leafReachable;
        // The block's right edge taken with the narrowest rocks (or the road's length).
        float rightEdge = 0.f;
    };
    static Result analyse(const BlockRecord& record);
};

}  // namespace game

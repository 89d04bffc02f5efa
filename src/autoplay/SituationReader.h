#pragma once

#include <utility>
#include <vector>

#include "autoplay/Situation.h"

namespace engine {
class PhysicsBody;
}
namespace game {
class GameView;
}

namespace autoplay {

// Reads what the player may know of a running game view into a Situation: the hero's body,
// the rocks, saws, leaves and creatures in play with their outlines and animators, the energy.
// It only reads; the one thing it remembers between frames is when it first saw each rock's
// fall pending, since the game keeps that as a timer the player cannot read.
class SituationReader {
public:
    // Reads the view at runtime time nowMs (the time of the frame that just ran). Objects
    // further than ahead units right of the hero are left out.
    void read(const game::GameView& view, double nowMs, Situation& out, float ahead = 520.f);
    // Forgets the remembered fall timers (a new run).
    void reset() { fallSeen_.clear(); }

private:
    std::vector<std::pair<const void*, double>> fallSeen_, pending_;
    // Room kept from frame to frame, so reading allocates nothing once play is under way.
    std::vector<Situation::Swing> spareSwings_;
    std::vector<const engine::PhysicsBody*> order_;
};

}  // namespace autoplay

#pragma once

#include <utility>
#include <vector>

#include "autoplay/Situation.h"
#include "game/run/PlaySnapshot.h"

namespace autoplay {

// Reads what the player may know of a running game into a Situation, through the snapshot the
// play screen gives: the hero's body, the rocks, saws, leaves, creatures and maces in play with
// their outlines and animators, the energy. It only reads; the one thing it remembers between
// frames is when it first saw each rock's fall pending, since the game keeps that as a timer
// the player cannot read.
class SituationReader {
public:
    // Reads the play screen at runtime time nowMs (the time of the frame that just ran).
    // Objects further than ahead units right of the hero are left out.
    void read(const game::PlayWindow& window, double nowMs, Situation& out, float ahead = 520.f);
    // Forgets the remembered fall timers (a new run).
    void reset() { fallSeen_.clear(); }
    // The snapshot the last read was made from.
    const game::PlaySnapshot& snapshot() const { return snapshot_; }

private:
    game::PlaySnapshot snapshot_;
    std::vector<std::pair<const void*, double>> fallSeen_, pending_;
    // Room kept from frame to frame, so reading allocates nothing once play is under way.
    std::vector<Situation::Swing> spareSwings_;
};

}  // namespace autoplay

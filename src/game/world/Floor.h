#pragma once

#include "game/world/SpikeStrip.h"

namespace game {

// The cave's bottom edge: rock teeth standing on BOTTOM + 5, from a "rock" pool of 5. The
// hero's own fall test handles the floor line. It tops the row up to the absolute x 1.5
// screen widths.
class Floor : public SpikeStrip {
public:
    static constexpr int ROCK_COUNT = 5;
    // Spares made ahead of each art frame for the strip's growing (Pool::Opts::spares).
    static constexpr int ROCK_SPARES = 8;

    void onCreate(const Options& options) override;
};

}  // namespace game

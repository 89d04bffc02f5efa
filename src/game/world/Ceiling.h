#pragma once

#include <string>

#include "game/world/SpikeStrip.h"

namespace game {

// The cave's top edge: rock teeth hanging from y = −10 ("rock": 3 teeth), with roots among them
// ("rope": 4 roots). Each build covers 1.5 screen widths from its left.
class Ceiling : public SpikeStrip {
public:
    static constexpr float ROCK_Y = -10.f;
    static constexpr int ROCK_COUNT = 3, ROPE_COUNT = 4;
    // Spares made ahead of each art frame for the strips' growing (Pool::Opts::spares): a row of small
    // teeth takes up to 23 and the roots up to 25.
    static constexpr int ROCK_SPARES = 11, ROPE_SPARES = 10;

    // Registers the pools.
    void onCreate(const Options& options) override;
    // The teeth, then 5 to 10 roots over the same span.
    void build(const BuildOpts& options = {}) override;
    void preDestroy() override;

private:
    PoolItem createRope(ViewGroup* parent, int index, const std::string& type);
    Pool* ropes_ = nullptr;
};

}  // namespace game

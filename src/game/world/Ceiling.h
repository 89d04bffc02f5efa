#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/ViewGroup.h"
#include "game/core/Pool.h"

namespace game {

class Spike;

// The cave's top edge: rock teeth hanging from y = −10 with roots among them. Scenery only.
// Its pieces are its children and come from its own pools ("rock": 3 teeth, "rope": 4
// roots); it is their recycle handler and takes each back at once. While the world moves
// it builds the next stretch whenever the last tooth's right edge has come into reach.
class Ceiling : public ViewGroup {
public:
    static constexpr float ROCK_Y = -10.f;
    static constexpr int ROCK_COUNT = 3, ROPE_COUNT = 4;

    struct BuildOpts {
        std::optional<float> left;  // default LEFT − 20
    };

    std::unique_ptr<PoolManager> poolManager;
    Spike* lastRock = nullptr;  // the last tooth of the latest build; null after reset
    bool rebuild = false;       // true while a build started by onUpdate runs

    // Registers the pools.
    void onCreate(const Options& options) override;
    void initPoolManager();
    // Every piece back into its pools.
    void reset() override;
    // 1.5 screen widths of teeth from left, then 5 to 10 roots over the same span.
    void build(const BuildOpts& options = {});
    // Whether the last tooth's right edge (unscaled) is at or left of WIDTH × 1.25.
    bool hasShown() const;
    // Builds on from the last tooth when it has shown and the world moves.
    void onUpdate(float dt) override;
    void onRecycle(const RecycleEvent& event);
    PoolItem createRock(ViewGroup* parent, int index, const std::string& type);
    PoolItem createRope(ViewGroup* parent, int index, const std::string& type);
    void preDestroy() override;

private:
    RecycleHandler handler();
    Pool* rocks_ = nullptr;
    Pool* ropes_ = nullptr;
};

}  // namespace game

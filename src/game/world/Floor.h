#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/ViewGroup.h"
#include "game/core/Pool.h"

namespace game {

class Spike;

// The cave's bottom edge: rock teeth standing on BOTTOM + 5. Scenery only; the hero's own
// fall test handles the floor line. Teeth are its children from its own "rock" pool (5);
// it is their recycle handler. While the world moves it tops the row up to 1.5 screen widths
// whenever the last tooth's right edge has come into reach.
class Floor : public ViewGroup {
public:
    static constexpr int ROCK_COUNT = 5;

    struct BuildOpts {
        std::optional<float> left;  // default LEFT − 20
    };

    std::unique_ptr<PoolManager> poolManager;
    Spike* lastRock = nullptr;  // null after reset
    bool rebuild = false;

    void onCreate(const Options& options) override;
    void initPoolManager();
    void reset() override;
    // Teeth from left until one reaches past the absolute x WIDTH × 1.5.
    void build(const BuildOpts& options = {});
    bool hasShown() const;
    void onUpdate(float dt) override;
    void onRecycle(const RecycleEvent& event);
    PoolItem createRock(ViewGroup* parent, int index, const std::string& type);
    void preDestroy() override;

private:
    Pool* rocks_ = nullptr;
};

}  // namespace game

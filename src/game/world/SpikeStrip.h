#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/Pool.h"
#include "game/core/ViewGroup.h"

namespace game {

class Spike;

// A row of rock teeth along one edge of the cave: scenery only. The teeth are its children,
// from its own "rock" pool; it is their recycle handler and takes each back at once. While the
// world moves it builds on whenever the last tooth's right edge has come into reach.
class SpikeStrip : public ViewGroup {
public:
    // How one edge lays its teeth out.
    struct Layout {
        const char* const* frames = nullptr;  // the first teeth show each frame once, in order
        int frameCount = 0;
        float anchorY = 0.f;
        // A random scale in tenths, drawn for each tooth placed; none when scaleHi is 0.
        int scaleLo = 0, scaleHi = 0;
        // Each tooth is this many tenths (drawn at random) of the last tooth's width on from
        // it, plus half its own width when halfStep is set.
        int gapLo = 1, gapHi = 10;
        bool halfStep = false;
        // Where a build ends: at left + 1.5 screen widths, or at the absolute x 1.5 widths.
        bool endFromLeft = true;
    };

    struct BuildOpts {
        std::optional<float> left;  // default LEFT − 20
    };

    std::unique_ptr<PoolManager> poolManager;
    Spike* lastRock = nullptr;  // the last tooth of the latest build; null after reset
    bool rebuild = false;       // true while a build started by onUpdate runs

    // Every piece back into its pools.
    void reset() override;
    // Teeth from left until one reaches past the end of the build.
    virtual void build(const BuildOpts& options = {});
    // Whether the last tooth's right edge (unscaled) is at or left of WIDTH × 1.25.
    bool hasShown() const;
    // Builds on from the last tooth when it has shown and the world moves.
    void onUpdate(float dt) override;
    void onRecycle(const RecycleEvent& event);
    void preDestroy() override;

protected:
    // Registers the "rock" pool of count teeth laid out as given, and spares for its growing.
    void initStrip(const Layout& layout, float y, int count, int spares);
    // The handler every piece recycles through.
    RecycleHandler handler();
    // A frame of the layout for the index-th piece made (from 1).
    const char* frameFor(const char* const* frames, int count, int index) const;
    // The left edge and the span a build covers.
    static float leftOf(const BuildOpts& options);

private:
    PoolItem createRock(ViewGroup* parent, int index, const std::string& type);
    Layout layout_;
    float y_ = 0.f;
    int count_ = 0;
    Pool* rocks_ = nullptr;
};

}  // namespace game

#pragma once

#include <string>

#include "game/core/BasePoolObject.h"
#include "game/core/Handler.h"

namespace game {

class Block;
class PoolManager;
struct BlockRecord;

// What a block needs of every object it places: rocks, saws, leaves, bats, spiders and maces
// implement it beside their view class. A block takes the object from its pool, then calls
// setPosition, setAttribute (objects of a record only, not the rocks of a random road) and
// resume, in that order.
class Placeable {
public:
    virtual ~Placeable() = default;
    // Puts the object's anchor at (x, y) of the content layer.
    virtual void setPosition(float x, float y) = 0;
    // The record's attribute: 1 the ordinary object, 2 the type's variant.
    virtual void setAttribute(int attribute) = 0;
};

struct BlockEvent {
    Block* target = nullptr;
};
using BlockHandler = Handler<BlockEvent>;

// One laid-out block of a level: places the objects of its record and watches the rock that
// marks its right end, telling its level once when that end has come into view (the show line,
// RIGHT + 50) and once when it has scrolled past (the pass line, LEFT − 10). It moves nothing:
// the objects it placed scroll and recycle themselves. Comes from the pool "block".
class Block : public BasePoolObject {
public:
    struct Opts : Options {
        PoolManager* poolManager = nullptr;
    };
    // What set gives a block for one use.
    struct SetOptions {
        std::string blockId, levelId;
        float leftPx = 0.f, bottomPx = 0.f, speed = 0.f;
        BlockHandler onBlockShown, onBlockPassed;
    };

    PoolManager* poolManager = nullptr;
    std::string blockId, levelId;
    float leftPx = 0.f, bottomPx = 0.f;
    // The first rock of its random road, if any, and the rock that marks its right end. Both
    // are owned by their pools.
    BasePoolObject* firstRock = nullptr;
    BasePoolObject* lastRock = nullptr;
    bool shownEventFired = false, passedEventFired = false;
    bool isRendering = false;
    float speed = 0.f;
    BlockHandler onBlockShown, onBlockPassed;

    // Fails with "Block: pool manager is not set" without Opts::poolManager.
    void init(const Options& options) override;
    // Readies the block for a new use (a block from the pool must be set before build).
    void set(const SetOptions& options);
    // Places the record's road and objects from leftPx (see the class comment).
    void build(const BlockRecord& record);
    // The per-frame test of the end rock against the two lines; fires each event once.
    void update(float dt);
    void updateSpeed(float newSpeed) { speed = newSpeed; }
    // The right edge of the end rock (its x plus half its width), or RIGHT + 50 without one.
    float getRightPx() const;
    bool hasShown() const;
    bool hasPassed() const;
    void resume() override;
    void preRecycle() override;

    // The lines, in content x, from the current screen metrics.
    static float showLine();
    static float passLine();

private:
    // Right edge of the end rock now; false once the rock has gone back to its pool.
    bool lastRockEdge(float& edge) const;
    // The edge last seen, for a rock that has since gone back to its pool.
    float lastSeenRightPx_ = 0.f;
};

}  // namespace game

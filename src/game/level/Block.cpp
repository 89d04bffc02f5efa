#include "game/level/Block.h"

#include <algorithm>

#include "engine/DisplayObject.h"
#include "engine/Log.h"
#include "game/level/Blocks.h"
#include "game/core/Fatal.h"
#include "game/core/Globals.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"

namespace game {

namespace {

constexpr float kShowMargin = 50.f;
constexpr float kPassMargin = 10.f;
// The road surface lies five cells above the bottom of the world.
constexpr float kRoadCells = 5.f;

float widthOf(const BasePoolObject* obj) {
    const engine::DisplayObject* d = obj->displayObject();
    return d ? d->width() : 0.f;
}

float rightEdgeOf(const BasePoolObject* obj) {
    const engine::DisplayObject* d = obj->displayObject();
    return d ? d->x + d->width() * 0.5f : 0.f;
}

void logNotSet(const char* what) { engine::Log::debug(what); }

}  // namespace

float Block::showLine() { return Screen::RIGHT + kShowMargin; }

float Block::passLine() { return Screen::LEFT - kPassMargin; }

void Block::init(const Options& options) {
    const auto* o = dynamic_cast<const Opts*>(&options);
    if (!o || !o->poolManager) fatal("Block: pool manager is not set");
    poolManager = o->poolManager;
}

void Block::set(const SetOptions& options) {
    blockId = options.blockId;
    levelId = options.levelId;
    leftPx = options.leftPx;
    bottomPx = options.bottomPx;
    speed = options.speed;
    onBlockShown = options.onBlockShown;
    onBlockPassed = options.onBlockPassed;
    firstRock = nullptr;
    lastRock = nullptr;
    shownEventFired = false;
    passedEventFired = false;
    isRendering = false;
    lastSeenRightPx_ = showLine();
}

void Block::build(const BlockRecord& record) {
    const float cell = Globals::_CELL_SIZE_;
    if (record.s) {
        // The table's reader bounds the road; a table built in code is held to the same bound.
        const float length = static_cast<float>(std::clamp(*record.s, 0, Blocks::kMaxRoadCells)) * cell;
        const float top = bottomPx - kRoadCells * cell;
        float laid = 0.f;
        while (laid < length) {
            BasePoolObject* rock = poolManager->acquireByGroup("rock_all");
            auto* p = dynamic_cast<Placeable*>(rock);
            float w = widthOf(rock);
            // A rock without width would never finish the road.
            if (!p || w <= 0.f) {
                engine::Log::debug("Block: a road rock of " + rock->type + " cannot be laid");
                poolManager->recycle(rock->type, rock);
                break;
            }
            p->setPosition(leftPx + laid + w * 0.5f, top);
            rock->resume();
            if (!firstRock) firstRock = rock;
            lastRock = rock;
            laid += w;
        }
    }

    BasePoolObject* furthest = nullptr;
    float furthestEdge = leftPx;
    const size_t n = record.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& type = Blocks::typeName(record.t[i]);
        if (type.empty()) {
            engine::Log::debug("Block: " + record.id + " has an object of unknown type " +
                               std::to_string(record.t[i]));
            continue;
        }
        BasePoolObject* obj = poolManager->acquire(type);
        auto* p = dynamic_cast<Placeable*>(obj);
        if (!p) {
            engine::Log::debug("Block: an object of " + type + " cannot be placed");
            poolManager->recycle(type, obj);
            continue;
        }
        p->setPosition(leftPx + record.x[i], bottomPx - record.y[i]);
        p->setAttribute(record.a[i]);
        obj->resume();
        if (Blocks::isRoadRock(record.t[i])) {
            float edge = rightEdgeOf(obj);
            if (edge > furthestEdge) {
                furthestEdge = edge;
                furthest = obj;
            }
        }
    }
    // A placed road rock marks the end even when the random road reaches further.
    if (furthest) lastRock = furthest;
    if (lastRock) lastSeenRightPx_ = rightEdgeOf(lastRock);
    isRendering = true;
}

bool Block::lastRockEdge(float& edge) const {
    if (!lastRock || lastRock->hasRecycled || !lastRock->displayObject()) return false;
    edge = rightEdgeOf(lastRock);
    return true;
}

float Block::getRightPx() const {
    if (!lastRock) return showLine();
    float edge;
    return lastRockEdge(edge) ? edge : lastSeenRightPx_;
}

bool Block::hasShown() const {
    float edge;
    return lastRock && lastRockEdge(edge) && edge <= showLine();
}

bool Block::hasPassed() const {
    if (!lastRock) return false;
    float edge;
    return !lastRockEdge(edge) || edge <= passLine();
}

void Block::update(float dt) {
    (void)dt;
    if (isPause || !isRendering || !lastRock) return;
    float edge = 0.f;
    const bool present = lastRockEdge(edge);
    if (present) lastSeenRightPx_ = edge;
    // Judged once, before anyone hears of it: laying out the next block may take the very rock
    // that just went back to its pool.
    const bool shown = !present || edge <= showLine();
    const bool passed = !present || edge <= passLine();
    // An end rock that went back to its pool before it was seen (a floating rock that fell)
    // still lets the level go on from where it was last seen.
    if (!shownEventFired && shown) {
        shownEventFired = true;
        if (onBlockShown)
            onBlockShown(BlockEvent{this});
        else
            logNotSet("Block passed handler is not set");
    }
    if (!passedEventFired && passed) {
        // Flagged before the level hears of it: the level gives this block back at once.
        passedEventFired = true;
        if (onBlockPassed)
            onBlockPassed(BlockEvent{this});
        else
            logNotSet("Block passed handler is not set");
    }
}

void Block::resume() { isPause = false; }

void Block::preRecycle() {
    pause();
    isRendering = false;
    lastRock = nullptr;
    firstRock = nullptr;
    shownEventFired = false;
    passedEventFired = false;
}

}  // namespace game

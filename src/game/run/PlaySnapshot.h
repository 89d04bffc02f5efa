#pragma once

#include <string_view>
#include <vector>

#include "engine/Stroke.h"
#include "engine/physics/PhysicsState.h"
#include "game/run/RunState.h"

namespace game {

// What a player may see of a run at the start of a frame, as plain values: the hero, the
// objects in play near it with their kinds, the meter, the scroll and where the run is in its
// levels. The play screen fills it and keeps nothing of it; what it holds of the game are the
// objects' ids, which only tell one object from another, and the block ids, which stay valid
// while the play screen lives. Positions are the game's content units (x right, y down) unless
// a field says metres: bodies are as the physics world stores them, so a model world built
// from them moves as the game's does.
struct PlaySnapshot {
    static constexpr float kUnitsPerMetre = 30.f;

    using Vec = engine::PhysicsVec;
    // One fixture of a body, in metres relative to the body's origin, with its material.
    using Shape = engine::FixtureState;
    // A body as the world stores it (metres, radians, per second). Its fixtures are
    // shapes[firstShape, firstShape + shapeCount) of the snapshot.
    struct Body : engine::BodyState {
        int firstShape = 0, shapeCount = 0;
        // How far the fixtures reach from the origin along either axis, in units.
        float reach = 0.f;
    };
    // A hand-run motion as the game's objects keep it.
    using Ease = engine::Stroke;

    enum class HeroMode { Idle, Jump, Stop };
    struct Hero {
        bool present = false;  // the play screen has made its hero
        bool hasBody = false;  // and the world the hero's body
        Body body;
        HeroMode mode = HeroMode::Idle;
        float rollBack = 0.f, idleTime = 0.f;
        float pinnedX = 0.f;     // the x the hero is held at
        float fallMargin = 0.f;  // dead once y + fallMargin reaches the bottom
        float drawnX = 0.f, drawnY = 0.f;  // where its picture is
    };

    struct Rock {
        const void* id = nullptr;
        bool big = false;  // a big rock, not one of the road's
        Body body;         // its origin is the middle of the rock's top edge
        float width = 0.f;
        bool floating = false, falling = false;
        bool hasBaseY = false;
        float baseY = 0.f;
        bool hasFloatEase = false, hasFallEase = false;
        Ease floatEase, fallEase;  // of its y
        // It was stood on and falls rockFallDelayMs after that.
        bool fallPending = false;
    };

    enum class HazardKind { Saw, Leaf, Bat, Spider, Mace };
    struct Hazard {
        HazardKind kind = HazardKind::Saw;
        const void* id = nullptr;
        Body body;  // a mace's: its ball
        // Bats flying (about baseY), spiders climbing their thread, maces pulled up and down.
        bool moving = false;
        Ease ease;           // bats: the flight's y; spiders: the thread's length; maces: the pull's y
        float baseY = 0.f;   // bats: the centre of the flight; maces: the placed point
        float length = 0.f;  // spiders: the full thread; maces: the pull's range
        float top = 0.f;     // spiders: the top of the thread
        float anchorX = 0.f;     // maces: the x the chain hangs from
        float ballOffset = 0.f;  // maces: from the chain's end point to the ball's centre
        // A mace that swings: its links top to bottom, then the ball, are
        // links[firstLink, firstLink + linkCount), their joints joints[firstJoint, ...).
        int firstLink = 0, linkCount = 0, firstJoint = 0, jointCount = 0;
    };
    struct Link {
        Body body;
        bool ball = false;
    };
    // A joint of a swinging chain, with the impulses its solver carries into the next step.
    struct Joint {
        enum class Kind { Pivot, Weld, Target } kind = Kind::Pivot;
        int a = -1, b = -1;       // links of its chain, from 0; a is -1 for a target joint
        Vec anchorA, anchorB;     // local anchors (metres)
        float referenceAngle = 0.f;
        Vec target;               // metres
        float maxForce = 0.f, stiffness = 0.f, damping = 0.f;
        float impulse[3] = {0.f, 0.f, 0.f};  // the third only for a weld
    };
    // A block laid out and not yet passed, with the right edge of its end rock.
    struct Block {
        int level = 0;
        std::string_view id;
        float right = 0.f;
    };

    // Which objects to take: those within behind units left and ahead units right of the hero's
    // pinned x, each widened by its own extent (a rock's width, a body's reach; a mace is
    // placed by its anchor alone) and by margin.
    struct Range {
        float behind = 0.f, ahead = 0.f, margin = 0.f;
    };

    RunState run = RunState::Ended;
    float scrolled = 0.f;  // how far the world has scrolled in this run (the score's distance)
    float speed = 0.f;     // the world's speed for the next frame, units per second
    float dt = 0.f;        // the last frame's seconds
    bool hasEnergy = false;
    float energy = 0.f;
    bool draining = false;
    float left = 0.f, right = 0.f, bottom = 0.f;  // the screen's edges
    bool hasLevels = false;  // the level builder is there (blocks may still be empty)
    int startBlock = 0;      // the number of every level's start stretch ("#" and it)
    int lastLevel = 0;
    double rockFallDelayMs = 0.0;
    Hero hero;
    std::vector<Rock> rocks;
    std::vector<Hazard> hazards;
    std::vector<Link> links;
    std::vector<Joint> joints;
    std::vector<Shape> shapes;
    std::vector<Block> blocks;

    // Drops what the last frame held; the room stays.
    void clear() {
        rocks.clear();
        hazards.clear();
        links.clear();
        joints.clear();
        shapes.clear();
        blocks.clear();
    }
};

// The play screen as a player program sees it: read only, and nothing kept of it.
class PlayWindow {
public:
    // False before the play screen is made and after it is gone.
    virtual bool made() const = 0;
    virtual RunState runState() const = 0;
    // Fills out (its room is reused) with the run as it is now.
    virtual void snapshot(PlaySnapshot& out, const PlaySnapshot::Range& range) const = 0;
    // Whether the creature of that id has been struck by the hero.
    virtual bool struck(const void* id) const = 0;

protected:
    ~PlayWindow() = default;
};

}  // namespace game

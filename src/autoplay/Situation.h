#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "autoplay/FixedVector.h"
#include "engine/Stroke.h"

namespace autoplay {

// The outline of a body, copied from the game's physics world: fixtures in the body's own
// frame, in metres (30 content units a metre). The game's bodies have one or two fixtures; the
// room is held in place so a copy allocates nothing.
struct Outline {
    FixedVector<b2PolygonShape, 4> polygons;
    FixedVector<b2CircleShape, 2> circles;
    // Half extents of the outline around the body's origin, in units, for quick rejection.
    float reach = 0.f;
    // The material of its first fixture.
    float density = 0.f, friction = 0.f, restitution = 0.f;
};

// A hand-run motion as the game's objects keep it.
using Ease = engine::Stroke;

// What the player may see of the game at the start of a frame, in the game's content units
// (x right, y down). All of it is read, none of it is written back.
struct Situation {
    enum class Mode { Idle, Jump, Stop };

    struct Hero {
        float x = 0.f, y = 0.f;    // the body's centre
        float vx = 0.f, vy = 0.f;  // units per second
        float angle = 0.f;         // radians
        float spin = 0.f;          // radians per second
        bool active = false;       // the body waits, inactive, for the first jump of a run
        bool awake = true;
        bool fixedRotation = false;
        Mode mode = Mode::Idle;
        float rollBack = 0.f, idleTime = 0.f;
        float pinnedX = 0.f;     // the x the hero is held at
        float fallMargin = 0.f;  // dead once y + fallMargin reaches bottom
        float radius = 16.f;
        float density = 2.f, friction = 100000.f;
        float gravityScale = 5.f;
    };

    struct Rock {
        const void* id = nullptr;
        float x = 0.f, y = 0.f;  // the body's origin: the middle of the rock's top edge
        float width = 0.f;
        Outline outline;
        bool floating = false, falling = false;
        float baseY = 0.f;
        Ease floatEase, fallEase;
        // Seconds until a pending fall starts; negative when none is pending.
        float fallIn = -1.f;
        bool roadRock = false;  // a rock of the road kinds (not a big rock)
    };

    enum class HazardKind { Saw, Mace, Creature, Leaf };
    enum class Motion { Still, Spin, Fly, Climb, Pull, Swing };

    struct Hazard {
        HazardKind kind = HazardKind::Saw;
        Motion motion = Motion::Still;
        const void* id = nullptr;
        float x = 0.f, y = 0.f, angle = 0.f;  // the body's origin now
        Outline outline;
        Ease ease;
        float baseY = 0.f;       // bats: centre of the flight; maces: the placed point
        float length = 0.f;      // spiders: the full thread; maces: the pull range
        float top = 0.f;         // spiders: the top of the thread
        float ballOffset = 0.f;  // maces: from the chain's end point to the ball's centre
        int swing = -1;          // index into swings for a swinging mace
    };

    // A swinging mace's whole chain as the physics world holds it, so the player can run the
    // pendulum ahead on its own.
    struct SwingBody {
        b2Vec2 position;
        float angle = 0.f;
        b2Vec2 velocity;
        float spin = 0.f;
        Outline outline;
        bool isBall = false;
    };
    struct SwingJoint {
        enum class Kind { Pivot, Weld, Target } kind = Kind::Pivot;
        int a = -1, b = -1;       // bodies; a is -1 for a target joint
        b2Vec2 anchorA, anchorB;  // local anchors (metres)
        float referenceAngle = 0.f;
        b2Vec2 target;
        float maxForce = 0.f, stiffness = 0.f, damping = 0.f;
        // The solver's impulse carried into the next step (z only for a weld).
        b2Vec3 impulse{0.f, 0.f, 0.f};
    };
    struct Swing {
        std::vector<SwingBody> bodies;
        std::vector<SwingJoint> joints;
        int ball = -1;
    };

    long frame = 0;             // frames the runtime has run
    float scrolled = 0.f;       // how far the world has scrolled in this run (the score's distance)
    bool playing = false;       // a run is in progress (not ended)
    bool worldRunning = false;  // the world scrolls (the run is not paused)
    bool started = false;       // the first jump of the run has been made
    float speed = 0.f;          // the world's speed for the next frame, units per second
    float dt = 1.f / 60.f;
    float energy = 100.f;
    bool draining = true;
    float bottom = 569.f;
    float left = 0.f, right = 320.f;
    Hero hero;
    std::vector<Rock> rocks;
    std::vector<Hazard> hazards;
    std::vector<Swing> swings;

    void clear() {
        rocks.clear();
        hazards.clear();
        swings.clear();
    }
};

}  // namespace autoplay

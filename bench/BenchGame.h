#pragma once

// The game on a virtual clock at phone size, as the headless simulator
// sets them up; the benchmarks' fixtures build their screens on it.

#include <cstdint>

#include "Config.h"
#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/core/Screen.h"

struct BenchGame {
    engine::Runtime rt;
    engine::PhysicsWorld physics{rt};
    game::GameContext context{rt};
    engine::SceneManager& scenes = context.scenes();
    game::Navigator& nav = context.nav();
    double t = 0;

    explicit BenchGame(uint64_t seed) {
        engine::Files::setDocumentsDir("/tmp/umbrawood-bench-docs");
        rt.display = config::displayFor(1080, 1920);
        game::Screen::reset(rt.display);
        context.globals()._PHYSICS_DATA_ = game::PhysicsData::physicsData(game::Screen::BODY_SCALE);
        rt.random().seed(seed);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame of 1/60 s.
    void step() { rt.frame(t += 1000.0 / 60.0); }
};

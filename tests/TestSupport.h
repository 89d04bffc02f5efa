#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/screens/Navigator.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/core/Screen.h"

namespace testing_support {

// A runtime on a virtual clock, stepped frame by frame at 60 fps.
struct Clocked {
    engine::Runtime rt;
    double frameMs = 1000.0 / 60.0;
    long frames = 0;

    explicit Clocked(engine::PlatformInfo info = {}) : rt(std::move(info), 60) {}
    // Runs frames until at least ms more have passed.
    void run(double ms) {
        double until = rt.now() + ms - 1e-9;
        while (rt.now() < until) frame();
    }
    void frame() { rt.frame(++frames * frameMs); }
    // Runs one frame at exactly this time (for timelines checked at given ms).
    void at(double ms) { rt.frame(ms); }
};

// The whole game's scene set on a virtual clock, as the simulator builds it.
struct GameWorld : Clocked {
    engine::PhysicsWorld physics{rt};
    game::FPSManager fps;
    engine::SceneManager scenes{rt};
    game::Navigator nav{scenes};

    GameWorld() {
        // The player's own documents are never touched by a test.
        engine::Files::setDocumentsDir(::testing::TempDir() + "umbrawood-world-docs");
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        game::Screen::reset(rt.display);
        game::Globals::_PHYSICS_DATA_ = game::PhysicsData::physicsData(game::Screen::BODY_SCALE);
        game::FPSManager::setShared(&fps);
        game::Navigator::setShared(&nav);
        nav.registerScenes();
    }
    ~GameWorld() {
        game::ParticleManager::reset();
        game::FPSManager::setShared(nullptr);
    }

    void tap(float x, float y) {
        rt.postTouch(engine::TouchPhase::Began, x, y);
        frame();
        rt.postTouch(engine::TouchPhase::Ended, x, y);
        frame();
    }
    void back() {
        rt.postKey("back", "down");
        rt.postKey("back", "up");
        frame();
    }
};

}  // namespace testing_support

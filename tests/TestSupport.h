#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/core/BasePoolObject.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace testing_support {

// Makes an object as the game's screens do: handed the game context.
template <class T>
std::unique_ptr<T> createIn(game::GameContext& context, typename T::Opts options = {}) {
    options.context = &context;
    return game::create<T>(options);
}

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

// The whole game's scene set on a virtual clock, as the simulator builds it, with its records
// read at start. records: the folder of the preferences and the database; empty for the
// documents directory.
struct GameWorld : Clocked {
    engine::PhysicsWorld physics{rt};
    game::GameContext context;
    engine::SceneManager& scenes = context.scenes();
    game::Navigator& nav = context.nav();

    explicit GameWorld(const std::string& records = "") : context(rt, records) {
        // The player's own documents are never touched by a test.
        engine::Files::setDocumentsDir(::testing::TempDir() + "umbrawood-world-docs");
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        game::Screen::reset(rt.display);
        context.globals()._PHYSICS_DATA_ = game::PhysicsData::physicsData(game::Screen::BODY_SCALE);
        context.loadRecords();
    }

    void tap(float x, float y) {
        rt.postTouch(engine::TouchPhase::Began, x, y);
        frame();
        rt.postTouch(engine::TouchPhase::Ended, x, y);
        frame();
    }
    void back() {
        rt.postKey("back", engine::KeyPhase::Down);
        rt.postKey("back", engine::KeyPhase::Up);
        frame();
    }
};

}  // namespace testing_support

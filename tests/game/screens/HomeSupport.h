#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../../TestSupport.h"
#include "engine/Files.h"
#include "game/run/GameScene.h"
#include "game/screens/HomeScene.h"
#include "game/fx/TitleLeaf.h"
#include "game/run/GameView.h"
#include "game/screens/HomeView.h"
#include "game/persist/Preferences.h"

namespace home_test {

// A folder of the test's own for the preferences and the database, emptied of preferences first.
struct OwnFolder {
    std::string folder;
    OwnFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = ::testing::TempDir() + "home-" + info->test_suite_name() + "-" + info->name();
        engine::Files::makeDirs(folder);
        std::remove((folder + "/" + game::Preferences::kFileName).c_str());
    }
};

// The game from the splash on, as a fresh run of the application: the splash, then the home
// screen's first showing.
struct Home : OwnFolder, testing_support::GameWorld {
    static constexpr double HOME_SHOWN = 2500.0;  // the splash's delay
    game::Preferences* prefs = &context.prefs();

    Home() : GameWorld(folder) {
        prefs->putValue("tut_shown", true);  // no help overlay over the first run
        scenes.gotoScene(game::Navigator::SPLASH);
        runTo(HOME_SHOWN);
    }
    ~Home() { scenes.hideOverlay(); }

    // Frames up to the last one at or before ms since start.
    void runTo(double ms) {
        while (static_cast<double>(frames + 1) * frameMs <= ms + 1e-9) frame();
    }
    // When the leaf's fall ends: one drift step a frame, from the frame after the show.
    double leafLanded() const { return HOME_SHOWN + game::TitleLeaf::DRIFT_STEPS * frameMs; }

    game::HomeScene* homeScene() {
        return static_cast<game::HomeScene*>(scenes.getScene(game::Navigator::HOME));
    }
    game::HomeView* home() { return homeScene()->homeView.get(); }
    game::GameView* gameView() {
        return static_cast<game::GameScene*>(scenes.getScene(game::Navigator::GAME))->gameView.get();
    }
    template <class S>
    S* overlay() {
        return dynamic_cast<S*>(scenes.overlay());
    }
    // A tap on the middle of a display object, as the player sees it.
    void tapOn(const engine::DisplayObject* o) {
        ASSERT_NE(o, nullptr);
        engine::Bounds b = o->contentBounds();
        tap((b.xMin + b.xMax) / 2.f, (b.yMin + b.yMax) / 2.f);
    }
    // Runs until the home screen takes touches (at most 10 s).
    void untilInteractive() {
        for (int i = 0; i < 600 && !home()->interactive; ++i) frame();
        ASSERT_TRUE(home()->interactive);
        run(400);  // the last fades are over
    }
};

}  // namespace home_test

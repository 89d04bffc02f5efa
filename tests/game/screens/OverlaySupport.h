#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../TestSupport.h"
#include "engine/audio/Audio.h"
#include "game/run/GameScene.h"
#include "game/run/GameView.h"
#include "game/persist/Preferences.h"
#include "game/services/SoundManager.h"

namespace overlays_test {

// A mixer that writes down which file each play was of, and the channel volumes.
struct Ears : engine::AudioBackend {
    std::map<int, std::string> files;
    std::vector<std::string> plays;
    std::map<int, float> volume;
    std::vector<int> stops;
    int load(const std::string& path) override {
        int id = static_cast<int>(files.size()) + 1;
        files[id] = path;
        return id;
    }
    void release(int) override {}
    int play(int sound, int channel, int) override {
        plays.push_back(files[sound]);
        return channel > 0 ? channel : 5;
    }
    void stop(int channel) override { stops.push_back(channel); }
    bool isPlaying(int) const override { return false; }
    void setVolume(int channel, float v) override { volume[channel] = v; }
    void pauseAll() override {}
    void resumeAll() override {}
    int count(const std::string& file) const {
        int n = 0;
        for (const std::string& p : plays)
            if (p.find(file) != std::string::npos) ++n;
        return n;
    }
};

// A folder of the test's own for the preferences and the database, emptied of preferences first.
struct LocalFolder {
    std::string folder;
    LocalFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = ::testing::TempDir() + "overlays-" + info->test_suite_name() + "-" + info->name();
        engine::Files::makeDirs(folder);
        std::remove((folder + "/" + game::Preferences::kFileName).c_str());
    }
};

// The game's scenes with the game scene shown and a run prepared, sound on a recording mixer
// and records of the test's own.
struct Overlays : LocalFolder, testing_support::GameWorld {
    game::Preferences* prefs = &context.prefs();
    Ears* ears = nullptr;
    std::unique_ptr<engine::Audio> audio;

    explicit Overlays(bool tutShown = true) : GameWorld(folder) {
        if (tutShown) prefs->putValue("tut_shown", true);
        auto e = std::make_unique<Ears>();
        ears = e.get();
        audio = std::make_unique<engine::Audio>(rt, std::move(e));
        context.sound().destroy();
        context.sound().init();
        rt.random().seed(5);
        scenes.gotoScene(game::Navigator::GAME);
        run(50);
    }
    ~Overlays() {
        scenes.hideOverlay();
        context.sound().destroy();
    }

    game::GameView* gameView() {
        return static_cast<game::GameScene*>(scenes.getScene(game::Navigator::GAME))->gameView.get();
    }
    template <class S>
    S* overlay() {
        return dynamic_cast<S*>(scenes.overlay());
    }
    std::string overlayName() { return scenes.overlay() ? scenes.overlay()->sceneName : std::string(); }
    // A tap on the middle of a display object.
    void tapOn(const engine::DisplayObject* o) {
        ASSERT_NE(o, nullptr);
        engine::Bounds b = o->contentBounds();
        tap((b.xMin + b.xMax) / 2.f, (b.yMin + b.yMax) / 2.f);
    }
    // Runs frames up to the last one at or before `from` + ms.
    void runUntil(double from, double ms) {
        while (static_cast<double>(frames + 1) * frameMs <= from + ms + 1e-9) frame();
    }
};

}  // namespace overlays_test

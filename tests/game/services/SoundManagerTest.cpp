/*
 * Tests the sound manager against a fake mixer that records loads, plays, stops and volumes
 * instead of making sound. The Sound fixture puts the mixer under a real engine Audio and an
 * initialised SoundManager, and keeps a raw pointer to read the records. Time is virtual, so
 * fades, delayed stops and overlapping clicks are checked by running the clock for a number of
 * milliseconds. Preferences serve as the sound and music switches.
 */
#include "game/services/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "../../TestSupport.h"
#include "../persist/PersistenceTestSupport.h"
#include "game/persist/Preferences.h"

using namespace game;

namespace {
// A mixer that remembers what it was asked to do; every sound lasts 100 ms.
struct Ears : engine::AudioBackend {
    struct Play {
        int sound, channel;
    };
    // In order of the calls, so back() is the latest play. The channel kept is the one really
    // used, not the one asked for.
    std::vector<Play> plays;
    std::vector<int> stops;
    // Channel to the virtual time its sound ends. No entry, or 0 after a stop, means silent.
    std::map<int, double> endsAt;
    std::map<int, float> volume;
    std::map<int, std::string> files;
    // Has to be set before the first play, which reads the time through it.
    const testing_support::Clocked* clock = nullptr;
    // Handles count up from 1, and files leads from a handle back to its path.
    int load(const std::string& path) override {
        files[++loaded] = path;
        return loaded;
    }
    void release(int) override {}
    int play(int sound, int channel, int) override {
        // A channel of 0 or less leaves the choice to the mixer, which here takes 5 each time.
        int c = channel > 0 ? channel : 5;
        plays.push_back({sound, c});
        endsAt[c] = clock->rt.now() + 100;
        return c;
    }
    void stop(int channel) override {
        stops.push_back(channel);
        endsAt[channel] = 0;
    }
    bool isPlaying(int channel) const override {
        auto it = endsAt.find(channel);
        // A sound started at 0 ms still plays at 99 and is over at 100.
        return it != endsAt.end() && it->second > clock->rt.now();
    }
    void setVolume(int channel, float v) override { volume[channel] = v; }
    void pauseAll() override {}
    void resumeAll() override {}
    int loaded = 0;
};

struct Sound : testing_support::Clocked {
    Ears* ears = nullptr;
    std::unique_ptr<engine::Audio> audio;
    Preferences prefs{::testing::TempDir() + "sound-prefs"};
    std::unique_ptr<SoundManager> sound;
    Sound() {
        auto e = std::make_unique<Ears>();
        e->clock = this;
        // Taken before the mixer is moved into Audio, which owns it from then on. The pointer
        // holds as long as audio does.
        ears = e.get();
        audio = std::make_unique<engine::Audio>(rt, std::move(e));
        sound = std::make_unique<SoundManager>(rt, prefs);
        sound->init();
    }
    // The sounds go before the mixer.
    ~Sound() { sound.reset(); }
};
}  // namespace

TEST(SoundManager, NothingPlaysBeforeInitAndTheSwitchesAreReadAtEveryCall) {
    Sound s;
    // The fixture has already called init, so destroy is needed to get back to the silent state.
    s.sound->destroy();
    s.sound->playClick();
    EXPECT_TRUE(s.ears->plays.empty()) << "silent before init";
    s.sound->init();
    EXPECT_FLOAT_EQ(s.ears->volume[SoundManager::CHANNEL_JUMP], 0.85f);
    s.prefs.putValue("soundOn", false);
    s.prefs.putValue("musicOn", true);
    for (auto play : {&SoundManager::playClick, &SoundManager::playJump, &SoundManager::playLeafCollected,
                      &SoundManager::playChain, &SoundManager::playDie})
        (s.sound.get()->*play)();
    EXPECT_TRUE(s.ears->plays.empty());
    // Music has its own switch: it plays while soundOn is false. Its play is the only one recorded
    // so far.
    s.sound->playBackground();
    ASSERT_EQ(s.ears->plays.size(), 1u);
    EXPECT_EQ(s.ears->plays[0].channel, SoundManager::CHANNEL_BACKGROUND);
    // Takes effect without another init, since the switch is read when the sound is asked for.
    s.prefs.putValue("soundOn", true);
    s.sound->playJump();
    EXPECT_EQ(s.ears->plays.back().channel, SoundManager::CHANNEL_JUMP);
}

TEST(SoundManager, TheMusicSwitchFadesOutThenStopsAndASecondClickCutsTheFirst) {
    Sound s;
    s.sound->playBackground();
    // By now the music has reached its full volume, which gives the fade out a known start.
    s.run(1100);
    EXPECT_FLOAT_EQ(s.ears->volume[1], 1.f);
    s.sound->stopBackground();
    s.run(500);
    // Half of the one-second fade has passed, so the volume is about 0.5. The tolerance allows for
    // the time steps of the frames. The channel may be stopped only once the fade is over.
    EXPECT_NEAR(s.ears->volume[1], 0.5f, 0.05f);
    EXPECT_TRUE(s.ears->stops.empty());
    s.run(600);
    EXPECT_EQ(s.ears->stops, std::vector<int>{1});
    s.sound->playClick();
    // Shorter than the 100 ms a sound lasts in this mixer, so the first click is still playing.
    s.run(30);
    s.sound->playClick();  // within the click's length: the first is cut off
    EXPECT_EQ(s.ears->stops.back(), SoundManager::CHANNEL_UI);
    // Switching the music back on within a second is not undone by the pending stop.
    s.sound->playBackground();
    s.sound->stopBackground();
    // The stop would fall due about 800 ms after this, well within the 1500 ms run below.
    s.run(200);
    s.sound->playBackground();
    // Counted after the music is back on, so that only a stop made later, by the leftover timer,
    // would change the number.
    size_t stops = s.ears->stops.size();
    s.run(1500);
    EXPECT_EQ(s.ears->stops.size(), stops);
    EXPECT_FLOAT_EQ(s.ears->volume[1], 1.f);
}

// The pending stop of the music belongs to its manager: a manager that goes first (its game
// context is torn down) takes the stop with it.
TEST(SoundManager, APendingStopGoesWithItsManager) {
    Sound s;
    s.sound->playBackground();
    s.sound->stopBackground();
    // Only the manager goes. The mixer lives on and would record a stop if the timer still fired.
    s.sound.reset();
    s.run(1500);
    EXPECT_TRUE(s.ears->stops.empty());
}

// The sounds heard most come in variations: every sound file is loaded, each play of a click,
// jump or leaf takes another variation than the one before and in time all of them, and the
// trace still names the sound, not the file.
TEST(SoundManager, ClicksJumpsAndLeavesVaryNeverTwiceRunningAndKeepTheirTraceNames) {
    Sound s;
    std::set<std::string> loaded;
    for (const auto& [id, path] : s.ears->files) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        loaded.insert(std::filesystem::path(path).filename().string());
    }
    std::set<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Files::resourcePath("asset/sounds")))
        shipped.insert(entry.path().filename().string());
    // Comparing the sets works both ways: a file added to the folder but not loaded fails, and so
    // does a loaded file that isn't in the folder.
    EXPECT_EQ(loaded, shipped) << "every file in asset/sounds is loaded, and no other";

    const struct {
        void (SoundManager::*play)();
        const char* stem;
        size_t variations;
    } kinds[] = {{&SoundManager::playClick, "click", 3},
                 {&SoundManager::playJump, "jump", 4},
                 {&SoundManager::playLeafCollected, "leaf_collect", 4}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.stem);
        std::vector<std::string> heard;
        // Forty plays leave ample room for every variation to turn up: with four of them, ten
        // plays each if spread evenly.
        for (int i = 0; i < 40; ++i) {
            (s.sound.get()->*kind.play)();
            heard.push_back(
                std::filesystem::path(s.ears->files[s.ears->plays.back().sound]).filename().string());
        }
        std::set<std::string> distinct(heard.begin(), heard.end());
        EXPECT_EQ(distinct.size(), kind.variations);
        // rfind with position 0 looks only at the start of the name, so a result of 0 means the
        // name begins with the stem.
        for (const std::string& file : distinct) EXPECT_EQ(file.rfind(kind.stem, 0), 0u) << file;
        for (size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << "play " << i;
    }

    std::filesystem::create_directories(::testing::TempDir() + "sound-trace");
    persistence_testing::TraceCapture trace(::testing::TempDir() + "sound-trace");
    s.sound->playJump();
    s.sound->playLeafCollected();
    s.sound->playClick();
    std::vector<std::string> names;
    for (const auto& e : trace.events("sound"))
        if (e.value("action", "") == "play") names.push_back(e.value("name", ""));
    // The leaf shows the difference: its files begin with leaf_collect, but the trace says
    // leafCollected.
    EXPECT_EQ(names, (std::vector<std::string>{"jump", "leafCollected", "click"}));
}

/*
 * Checks that Audio drives volume fades from the runtime's clock, freezes them while the runtime
 * is suspended, and passes pausing, resuming and channel choice to its backend. Recording stands
 * in for the mixer and keeps what it was told.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <map>

#include "../TestSupport.h"

using namespace engine;

namespace {
struct Recording : AudioBackend {
    std::map<int, float> volume;
    std::map<int, bool> playing;
    int pauses = 0, resumes = 0;
    int load(const std::string&) override { return 7; }
    void release(int) override {}
    int play(int, int channel, int) override {
        // A request without a channel gets 5, which has to stay above Audio::kReserved for the
        // last play() check to hold.
        int c = channel > 0 ? channel : 5;
        playing[c] = true;
        return c;
    }
    void stop(int channel) override { playing[channel] = false; }
    bool isPlaying(int channel) const override {
        auto it = playing.find(channel);
        return it != playing.end() && it->second;
    }
    void setVolume(int channel, float v) override { volume[channel] = v; }
    void pauseAll() override { ++pauses; }
    void resumeAll() override { ++resumes; }
};
}  // namespace

TEST(Audio, FadesFollowTheGameClockAndHoldWhileSuspended) {
    testing_support::Clocked c;
    auto rec = std::make_unique<Recording>();
    // Audio takes over the backend, so this pointer is good only as long as audio lives.
    Recording* r = rec.get();
    Audio audio(c.rt, std::move(rec));
    Audio::Sound music = audio.loadStream("asset/sounds/background.mp3", "background");
    EXPECT_EQ(audio.play(music, 1, -1), 1);
    audio.setVolume(0.f, 1);
    audio.fade(1, 1.f, 1000);
    c.run(500);
    EXPECT_NEAR(r->volume[1], 0.5f, 0.02f);
    c.rt.suspend();
    EXPECT_EQ(r->pauses, 1);
    // Frames with ever later times must not advance the fade.
    for (int i = 0; i < 100; ++i) c.rt.frame(c.rt.now() + 100 * i);
    EXPECT_NEAR(r->volume[1], 0.5f, 0.02f);
    c.rt.resume();
    EXPECT_EQ(r->resumes, 1);
    // Half of the 1000 ms fade is left, so 600 ms finishes it.
    c.run(600);
    EXPECT_FLOAT_EQ(audio.getVolume(1), 1.f);
    // Without a channel the mixer picks one past the reserved ones.
    EXPECT_GT(audio.play(music), Audio::kReserved);
    audio.stop(1);
    EXPECT_FALSE(audio.isChannelPlaying(1));
}

#include "engine/sdl/SdlAudio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A one-second 440 Hz mono WAV: enough for the mixer to open as a sound and as music.
std::string writeTone(const std::string& path) {
    const int rate = 44100, frames = rate;
    std::vector<unsigned char> b;
    auto put = [&](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(36 + frames * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(frames * 2, 4);
    for (int i = 0; i < frames; ++i) put(unsigned(short(8000 * std::sin(2 * M_PI * 440 * i / rate))) & 0xFFFF, 2);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return path;
}

}  // namespace

// The music is SDL_mixer's music stream, not a decoded chunk, and the channel it was played on
// answers for it: volume, playing state, pause and stop reach the stream; effects on other
// channels leave it alone, and a sound played on its channel takes the channel over.
TEST(SdlAudio, AStreamPlaysAsTheMusicOnItsChannel) {
    auto backend = engine::sdl::SdlAudio::open(true);
    ASSERT_NE(backend, nullptr) << "the dummy driver always opens";
    std::string tone = writeTone(::testing::TempDir() + "sdl-audio-tone.wav");
    int music = backend->loadStream(tone);
    int effect = backend->load(tone);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_EQ(backend->loadStream(tone + ".missing"), 0);

    EXPECT_EQ(backend->play(music, 1, -1), 1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(0), 0) << "no chunk stands on channel 1";
    EXPECT_TRUE(backend->isPlaying(1));
    backend->setVolume(1, 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    backend->pauseAll();
    EXPECT_TRUE(Mix_PausedMusic());
    backend->resumeAll();
    EXPECT_FALSE(Mix_PausedMusic());

    EXPECT_EQ(backend->play(effect, 2, -1), 2);
    backend->setVolume(2, 0.25f);
    backend->stop(2);
    EXPECT_TRUE(Mix_PlayingMusic()) << "an effect's channel is not the music's";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    backend->stop(1);
    EXPECT_FALSE(backend->isPlaying(1));
    EXPECT_FALSE(Mix_PlayingMusic());

    EXPECT_EQ(backend->play(music, 1, -1), 1);
    EXPECT_EQ(backend->play(effect, 1, -1), 1);
    EXPECT_FALSE(Mix_PlayingMusic()) << "the sound took channel 1 over";
    EXPECT_TRUE(backend->isPlaying(1));
    backend->release(music);
    backend->release(effect);
    EXPECT_FALSE(backend->isPlaying(1));
    std::remove(tone.c_str());
}

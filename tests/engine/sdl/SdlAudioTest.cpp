#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

int linesOf(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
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

// A window's mixer waits for its device until warm() or the first play: meanwhile sounds load
// and volumes are kept, and the device, once open, plays at the volumes set before it.
TEST(SdlAudio, ADeferredDeviceOpensAtWarmOrTheFirstPlayWithTheVolumesSetBefore) {
    std::string tone = writeTone(::testing::TempDir() + "sdl-audio-later.wav");
    for (bool byPlay : {false, true}) {
        SCOPED_TRACE(byPlay ? "opened by a play" : "opened by warm()");
        auto backend = engine::sdl::SdlAudio::openLater();
        auto* sdl = static_cast<engine::sdl::SdlAudio*>(backend.get());
        int effect = backend->load(tone);
        ASSERT_GT(effect, 0);
        EXPECT_EQ(backend->load(tone + ".missing"), 0) << "the file is checked at load all the same";
        backend->setVolume(2, 0.5f);
        EXPECT_FALSE(backend->isPlaying(2));
        EXPECT_FALSE(sdl->deviceOpen());
        if (!byPlay) {
            backend->warm();
            EXPECT_TRUE(sdl->deviceOpen()) << "the dummy driver always opens";
        }
        EXPECT_EQ(backend->play(effect, 2, -1), 2);
        EXPECT_TRUE(sdl->deviceOpen());
        EXPECT_TRUE(backend->isPlaying(2));
        EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2) << "channel 2 kept its volume";
        backend->stop(2);
        EXPECT_FALSE(backend->isPlaying(2));
    }
    std::remove(tone.c_str());
}

// A device that cannot open (ALSA's made-up card 99) must cost the player one line of ours,
// not the sound libraries' own complaints.
TEST(SdlAudio, NoDeviceIsOneLineOnStderr) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99,0", 1);
    testing::internal::CaptureStderr();
    std::unique_ptr<engine::AudioBackend> audio = engine::sdl::SdlAudio::open(false);
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("AUDIODEV");
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (audio) GTEST_SKIP() << "an audio device opened after all";
    EXPECT_EQ(linesOf(err), 1) << err;
    EXPECT_EQ(err.rfind("umbrawood: audio: no audio device", 0), 0u) << err;
    EXPECT_NE(err.find("playing in silence"), std::string::npos) << err;
    SDL_Quit();
}

// Deferred, the same: nothing is said until the device is asked for, then our one line, and
// the mixer plays on in silence as SilentAudio does.
TEST(SdlAudio, ADeferredDeviceThatCannotOpenIsOneLineThenSilence) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99,0", 1);
    std::string tone = writeTone(::testing::TempDir() + "sdl-audio-none.wav");
    testing::internal::CaptureStderr();
    auto backend = engine::sdl::SdlAudio::openLater();
    const int effect = backend->load(tone);
    backend->setVolume(2, 0.5f);
    const std::string quiet = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    backend->warm();
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("AUDIODEV");
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    const bool opened = static_cast<engine::sdl::SdlAudio*>(backend.get())->deviceOpen();
    if (opened) {
        backend.reset();
        std::remove(tone.c_str());
        GTEST_SKIP() << "an audio device opened after all";
    }
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(linesOf(err), 1) << err;
    EXPECT_EQ(err.rfind("umbrawood: audio: no audio device", 0), 0u) << err;
    engine::SilentAudio silent;
    ASSERT_GT(effect, 0);
    for (int channel : {0, 2}) {
        EXPECT_EQ(backend->play(effect, channel, 0), silent.play(effect, channel, 0));
        EXPECT_FALSE(backend->isPlaying(channel == 0 ? engine::Audio::kReserved + 1 : channel));
    }
    backend->stop(2);
    backend->pauseAll();
    backend->resumeAll();
    backend->release(effect);
    backend.reset();
    std::remove(tone.c_str());
    SDL_Quit();
}

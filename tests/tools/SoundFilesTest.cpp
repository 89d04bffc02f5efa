// The sound files as shipped: each decodes with SDL_mixer, has the length of its kind, is
// neither silent nor clipped, and the music loops without a gap or a click; the mix sets the
// effects above the music, and nothing the game plays together reaches full scale.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "../../tools/sound/Loudness.h"
#include "AssetTestSupport.h"

namespace {

using namespace assettest;

constexpr int kRate = 44100;

// Decoded sound: interleaved stereo 16-bit samples at kRate, as the mixer was opened.
struct Decoded {
    std::vector<int16_t> samples;
    bool ok = false;
    size_t frames() const { return samples.size() / 2; }
    double seconds() const { return double(frames()) / kRate; }
};

class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No sound card is needed to decode.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
        if (ready_) Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        if (ready_) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    static Decoded decode(const fs::path& path) {
        Decoded d;
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) return d;
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        d.samples.assign(s, s + chunk->alen / 2);
        d.ok = true;
        Mix_FreeChunk(chunk);
        return d;
    }
    static bool ready_;
};
bool SoundFiles::ready_ = false;

struct SoundRow {
    const char* file;
    double minSeconds, maxSeconds;
    float channelVolume;  // as SoundManager sets the channel it plays on
};

const SoundRow kSounds[] = {
    {"background.mp3", 150, 240, 1},     {"click.mp3", 0.02, 0.3, 1},
    {"click_2.mp3", 0.02, 0.3, 1},       {"click_3.mp3", 0.02, 0.3, 1},
    {"jump.wav", 0.08, 0.6, 0.85f},      {"jump_2.wav", 0.08, 0.6, 0.85f},
    {"jump_3.wav", 0.08, 0.6, 0.85f},    {"jump_4.wav", 0.08, 0.6, 0.85f},
    {"chain.wav", 0.3, 1.6, 1},          {"die.mp3", 0.4, 2.0, 1},
    {"leaf_collect.mp3", 0.1, 1.0, 1},   {"leaf_collect_2.mp3", 0.1, 1.0, 1},
    {"leaf_collect_3.mp3", 0.1, 1.0, 1}, {"leaf_collect_4.mp3", 0.1, 1.0, 1},
};

double lufs(const Decoded& d) {
    std::vector<float> left(d.frames()), right(d.frames());
    for (size_t i = 0; i < d.frames(); ++i) {
        left[i] = d.samples[2 * i] / 32768.f;
        right[i] = d.samples[2 * i + 1] / 32768.f;
    }
    return loudness::integratedLufs(left, right, kRate);
}

int peakOf(const Decoded& d) {
    int peak = 0;
    for (int16_t v : d.samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

TEST_F(SoundFiles, EveryFileIsListedHere) {
    std::set<std::string> listed, shipped;
    for (const SoundRow& row : kSounds) listed.insert(row.file);
    for (const auto& entry : fs::directory_iterator(assetDir() / "sounds"))
        shipped.insert(entry.path().filename().string());
    EXPECT_EQ(listed, shipped);
}

TEST_F(SoundFiles, EachDecodesWithItsLengthAndLevel) {
    ASSERT_TRUE(ready_) << Mix_GetError();
    for (const SoundRow& row : kSounds) {
        SCOPED_TRACE(row.file);
        Decoded d = decode(assetDir() / "sounds" / row.file);
        ASSERT_TRUE(d.ok) << Mix_GetError();
        EXPECT_GE(d.seconds(), row.minSeconds);
        EXPECT_LE(d.seconds(), row.maxSeconds);
        int peak = 0;
        size_t clipped = 0;
        for (int16_t v : d.samples) {
            peak = std::max(peak, std::abs(int(v)));
            if (std::abs(int(v)) >= 32767) ++clipped;
        }
        EXPECT_GT(peak, 32768 / 8) << "nearly silent";
        EXPECT_EQ(clipped, 0u);
    }
}

TEST_F(SoundFiles, MusicOpensAsAStream) {
    ASSERT_TRUE(ready_) << Mix_GetError();
    Mix_Music* music = Mix_LoadMUS((assetDir() / "sounds/background.mp3").string().c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    EXPECT_GE(Mix_MusicDuration(music), 150.0);
    Mix_FreeMusic(music);
}

// Played on a loop, the last sample leads straight into the first: no stretch of silence at
// either end (the encoder's padding is removed on decoding) and no jump at the seam larger
// than the music's own steps.
TEST_F(SoundFiles, MusicLoopsWithoutAGapOrAClick) {
    ASSERT_TRUE(ready_) << Mix_GetError();
    Decoded d = decode(assetDir() / "sounds/background.mp3");
    ASSERT_TRUE(d.ok) << Mix_GetError();
    ASSERT_GT(d.frames(), size_t(kRate));
    auto rms = [&](size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from * 2; i < (from + count) * 2; ++i) sum += double(d.samples[i]) * d.samples[i];
        return std::sqrt(sum / (count * 2));
    };
    double overall = rms(0, d.frames());
    const size_t edge = 256;
    EXPECT_GT(rms(0, edge), overall * 0.2) << "silence at the start";
    EXPECT_GT(rms(d.frames() - edge, edge), overall * 0.2) << "silence at the end";
    for (int side = 0; side < 2; ++side) {
        std::vector<int> steps;
        for (size_t i = 1; i < d.frames(); ++i)
            steps.push_back(std::abs(d.samples[2 * i + side] - d.samples[2 * (i - 1) + side]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        int typical = steps[steps.size() * 999 / 1000];
        int seam = std::abs(d.samples[side] - d.samples[2 * (d.frames() - 1) + side]);
        EXPECT_LE(seam, typical) << "side " << side;
    }
}

// Loudness as played (integrated, EBU R128, with the channel's volume): the music sits where a
// player can leave it on for an hour and rises and falls by section; every effect stands
// clearly above it but none far enough to startle; and the music under any one effect, and
// under the pair heard together most, a jump and a leaf, stays below full scale even with
// their peaks on one sample.
TEST_F(SoundFiles, TheMixSetsTheEffectsAboveTheMusicWithoutClipping) {
    ASSERT_TRUE(ready_) << Mix_GetError();
    Decoded music = decode(assetDir() / "sounds/background.mp3");
    ASSERT_TRUE(music.ok) << Mix_GetError();
    const double musicLufs = lufs(music);
    EXPECT_GE(musicLufs, -27.0);
    EXPECT_LE(musicLufs, -21.0);
    double quietest = 0, loudest = -100;
    const size_t window = size_t(20 * kRate);
    for (size_t from = 0; from + window <= music.frames(); from += window / 2) {
        Decoded part;
        part.samples.assign(music.samples.begin() + from * 2, music.samples.begin() + (from + window) * 2);
        double l = lufs(part);
        quietest = std::min(quietest, l), loudest = std::max(loudest, l);
    }
    EXPECT_GE(loudest - quietest, 3.0) << "the sections differ in intensity";
    EXPECT_LE(loudest - quietest, 10.0) << "no passage stands out of the background";

    double worstJump = 0, worstLeaf = 0;
    for (const SoundRow& row : kSounds) {
        std::string file = row.file;
        if (file == "background.mp3") continue;
        SCOPED_TRACE(file);
        Decoded d = decode(assetDir() / "sounds" / file);
        ASSERT_TRUE(d.ok) << Mix_GetError();
        double played = lufs(d) + 20 * std::log10(row.channelVolume);
        EXPECT_GE(played, musicLufs + 3.0) << "heard over the music";
        EXPECT_LE(played, musicLufs + 9.0) << "not startling";
        double peak = peakOf(d) * row.channelVolume;
        EXPECT_LT(peakOf(music) + peak, 32767.0) << "over the music";
        if (file.rfind("jump", 0) == 0) worstJump = std::max(worstJump, peak);
        if (file.rfind("leaf_collect", 0) == 0) worstLeaf = std::max(worstLeaf, peak);
    }
    EXPECT_LT(peakOf(music) + worstJump + worstLeaf, 32767.0);
}

}  // namespace

#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine::sdl {

// SDL_mixer behind the engine's audio: 32 channels, the first four reserved for the game's
// named ones. open() answers null (logged) when no device opens; the caller then uses
// SilentAudio, so a machine without a sound card plays on in silence.
class SdlAudio : public AudioBackend {
public:
    static std::unique_ptr<AudioBackend> open(bool headless);
    ~SdlAudio() override;

    int load(const std::string& path) override;
    void release(int sound) override;
    int play(int sound, int channel, int loops) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    SdlAudio() = default;
    std::map<int, Mix_Chunk*> chunks_;
    int next_ = 1;
};

}  // namespace engine::sdl

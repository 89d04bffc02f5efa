#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "engine/Log.h"

namespace engine::sdl {

std::unique_ptr<AudioBackend> SdlAudio::open(bool headless) {
    if (headless && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("audio: no audio device (") + SDL_GetError() + "); playing in silence");
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::error(std::string("audio: cannot open the mixer (") + Mix_GetError() + "); playing in silence");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Audio::kChannels);
    Mix_ReserveChannels(Audio::kReserved);
    return std::unique_ptr<AudioBackend>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::load(const std::string& path) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        Log::error("audio: " + path + ": " + Mix_GetError());
        return 0;
    }
    chunks_[next_] = c;
    return next_++;
}

void SdlAudio::release(int sound) {
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int ch = 0; ch < Audio::kChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

int SdlAudio::play(int sound, int channel, int loops) {
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return 0;
    int got = Mix_PlayChannel(channel > 0 ? channel - 1 : -1, it->second, loops);
    return got < 0 ? 0 : got + 1;
}

void SdlAudio::stop(int channel) { Mix_HaltChannel(channel - 1); }

bool SdlAudio::isPlaying(int channel) const { return Mix_Playing(channel - 1) != 0; }

void SdlAudio::setVolume(int channel, float volume) {
    Mix_Volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudio::pauseAll() { Mix_Pause(-1); }
void SdlAudio::resumeAll() { Mix_Resume(-1); }

}  // namespace engine::sdl

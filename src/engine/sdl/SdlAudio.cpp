#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine::sdl {

namespace {

// While SDL probes for a device, the sound libraries below it (ALSA above all) print their own
// complaints to stderr, eight lines on a machine with no card. They say nothing our one line
// does not, so they are caught here and only reach the debug log.
class CaughtStderr {
public:
    CaughtStderr() {
        std::fflush(stderr);
        sink_ = std::tmpfile();
        if (!sink_) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(::fileno(sink_), STDERR_FILENO) < 0) {
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
        }
    }
    ~CaughtStderr() { release(); }
    CaughtStderr(const CaughtStderr&) = delete;
    CaughtStderr& operator=(const CaughtStderr&) = delete;

    // Gives stderr back and answers what was written to it meanwhile.
    std::string release() {
        std::string text;
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            std::rewind(sink_);
            char buf[512];
            size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, sink_)) > 0 && text.size() < 16384)
                text.append(buf, n);
        }
        if (sink_) std::fclose(sink_);
        sink_ = nullptr;
        return text;
    }

private:
    std::FILE* sink_ = nullptr;
    int saved_ = -1;
};

void logCaught(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) Log::debug("audio: " + line);
}

}  // namespace

bool SdlAudio::openDevice(bool headless) {
    if (headless && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    CaughtStderr caught;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logCaught(caught.release());
        Log::error(std::string("audio: no audio device (") + SDL_GetError() + "); playing in silence");
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logCaught(caught.release());
        Log::error(std::string("audio: no audio device (") + Mix_GetError() + "); playing in silence");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    logCaught(caught.release());
    Log::debug(std::string("audio: driver ") +
               (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    Mix_AllocateChannels(Audio::kChannels);
    Mix_ReserveChannels(Audio::kReserved);
    return true;
}

std::unique_ptr<AudioBackend> SdlAudio::open(bool headless) {
    if (!openDevice(headless)) return nullptr;
    return std::unique_ptr<AudioBackend>(new SdlAudio(Device::Open));
}

std::unique_ptr<AudioBackend> SdlAudio::openLater() {
    return std::unique_ptr<AudioBackend>(new SdlAudio(Device::Waiting));
}

bool SdlAudio::ensureDevice() {
    if (device_ == Device::Waiting) {
        device_ = openDevice(false) ? Device::Open : Device::None;
        if (device_ == Device::Open)
            for (const auto& [channel, volume] : volumes_) setVolume(channel, volume);
        volumes_.clear();
    }
    return device_ == Device::Open;
}

SdlAudio::~SdlAudio() {
    if (device_ != Device::Open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    for (auto& [id, music] : streams_) Mix_FreeMusic(music);
    streams_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::defer(const std::string& path, bool stream) {
    if (!Files::exists(path)) {
        Log::error("audio: " + path + ": no such file");
        return 0;
    }
    pending_[next_] = Pending{path, stream};
    return next_++;
}

int SdlAudio::load(const std::string& path) { return defer(path, false); }

// Only the first frames of a stream are decoded when it opens; the rest as the music plays.
int SdlAudio::loadStream(const std::string& path) { return defer(path, true); }

void SdlAudio::decode(int sound) {
    auto it = pending_.find(sound);
    if (it == pending_.end()) return;
    const Pending p = it->second;
    pending_.erase(it);
    // A file that does not decode stays silent: play() finds nothing under its number.
    if (p.stream) {
        if (Mix_Music* m = Mix_LoadMUS(p.path.c_str()))
            streams_[sound] = m;
        else
            Log::error("audio: " + p.path + ": " + Mix_GetError());
    } else {
        if (Mix_Chunk* c = Mix_LoadWAV(p.path.c_str()))
            chunks_[sound] = c;
        else
            Log::error("audio: " + p.path + ": " + Mix_GetError());
    }
}

void SdlAudio::warm() {
    if (!ensureDevice()) return;
    while (!pending_.empty()) decode(pending_.begin()->first);
}

void SdlAudio::release(int sound) {
    if (pending_.erase(sound) || device_ != Device::Open) return;
    if (auto music = streams_.find(sound); music != streams_.end()) {
        Mix_FreeMusic(music->second);  // halts it first when it plays
        streams_.erase(music);
        return;
    }
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int ch = 0; ch < Audio::kChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

int SdlAudio::play(int sound, int channel, int loops) {
    if (!ensureDevice()) return silent_.play(sound, channel, loops);
    decode(sound);
    if (auto music = streams_.find(sound); music != streams_.end()) {
        // Without a channel the stream stands on the first reserved one.
        int c = channel > 0 ? channel : 1;
        Mix_HaltChannel(c - 1);
        // SDL_mixer counts plays for music (1 or 0: once), loops for chunks (0: once).
        if (Mix_PlayMusic(music->second, loops < 0 ? -1 : loops + 1) != 0) {
            Log::error(std::string("audio: cannot play the music: ") + Mix_GetError());
            return 0;
        }
        musicChannel_ = c;
        return c;
    }
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return 0;
    int got = Mix_PlayChannel(channel > 0 ? channel - 1 : -1, it->second, loops);
    if (got < 0) return 0;
    // A sound played over the music's channel takes the channel from it.
    if (isMusicChannel(got + 1)) {
        Mix_HaltMusic();
        musicChannel_ = 0;
    }
    return got + 1;
}

void SdlAudio::stop(int channel) {
    if (device_ != Device::Open) return;
    if (isMusicChannel(channel)) Mix_HaltMusic();
    Mix_HaltChannel(channel - 1);
}

bool SdlAudio::isPlaying(int channel) const {
    if (device_ != Device::Open) return false;
    if (isMusicChannel(channel) && Mix_PlayingMusic()) return true;
    return Mix_Playing(channel - 1) != 0;
}

void SdlAudio::setVolume(int channel, float volume) {
    if (device_ == Device::Waiting) volumes_[channel] = volume;
    if (device_ != Device::Open) return;
    int v = static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
    Mix_Volume(channel - 1, v);
    if (isMusicChannel(channel)) Mix_VolumeMusic(v);
}

void SdlAudio::pauseAll() {
    if (device_ != Device::Open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}
void SdlAudio::resumeAll() {
    if (device_ != Device::Open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine::sdl

#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

// SDL_mixer behind the engine's audio: 32 channels, the first four reserved for the game's
// named ones. open() answers null (logged) when no device opens; the caller then uses
// SilentAudio, so a machine without a sound card plays on in silence. A stream is SDL_mixer's
// one music stream; it stands on whichever channel it was played on, so that channel's volume,
// stop and playing state act on the music.
class SdlAudio : public AudioBackend {
public:
    static std::unique_ptr<AudioBackend> open(bool headless);
    // A mixer whose device opens at warm() or at the first play, whichever comes first, so a
    // window's first frame does not wait for the sound system; meanwhile sounds load (their
    // files checked) and volumes are kept for it. When no device opens then, it says so in the
    // one line open() would have and plays on in silence, as SilentAudio does.
    static std::unique_ptr<AudioBackend> openLater();
    ~SdlAudio() override;

    int load(const std::string& path) override;
    int loadStream(const std::string& path) override;
    void release(int sound) override;
    // Files are only checked to exist at load; their decoding waits for this or their first play.
    void warm() override;
    int play(int sound, int channel, int loops) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    void pauseAll() override;
    void resumeAll() override;

    // The device is open (false before a deferred open, and after one that failed).
    bool deviceOpen() const { return device_ == Device::Open; }

private:
    enum class Device { Waiting, Open, None };
    explicit SdlAudio(Device device) : device_(device) {}
    // Starts SDL audio and the mixer; false (logged) when no device opens.
    static bool openDevice(bool headless);
    // Opens a deferred device now; answers whether one is open.
    bool ensureDevice();
    bool isMusicChannel(int channel) const { return channel > 0 && channel == musicChannel_; }
    int defer(const std::string& path, bool stream);
    void decode(int sound);
    struct Pending {
        std::string path;
        bool stream;
    };
    std::map<int, Pending> pending_;  // loaded, not yet decoded
    std::map<int, Mix_Chunk*> chunks_;
    std::map<int, _Mix_Music*> streams_;
    int next_ = 1;
    int musicChannel_ = 0;  // the channel the stream was last played on; 0: none
    Device device_;
    // Volumes set while the device waits, given to it when it opens; silence when it does not.
    std::map<int, float> volumes_;
    SilentAudio silent_;
};

}  // namespace engine::sdl

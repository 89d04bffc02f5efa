#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace engine {

// What plays sound on this machine: the SDL mixer, or silence. Channels count from 1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Loads a file whole into memory; 0 when it fails.
    virtual int load(const std::string& path) = 0;
    // Opens a file to be decoded as it plays (the music: long, and only ever one at a time);
    // a backend without streams loads it whole.
    virtual int loadStream(const std::string& path) { return load(path); }
    virtual void release(int sound) = 0;
    // Decodes what has been loaded: a backend may put the decoding off from load() until this
    // or the sound's first play, so that starting up does not wait for it.
    virtual void warm() {}
    // Plays on a channel (0: any free unreserved one); answers the channel, or 0.
    virtual int play(int sound, int channel, int loops) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

// A backend with no device: sounds "load" when their file exists and play for no time.
class SilentAudio : public AudioBackend {
public:
    int load(const std::string& path) override;
    void release(int) override {}
    int play(int sound, int channel, int loops) override;
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }
    void setVolume(int, float) override {}
    void pauseAll() override {}
    void resumeAll() override {}

private:
    int next_ = 1;
};

// The audio mixer the game calls: sounds and a music stream, channels with volumes, fades on
// the runtime's clock, and pause while the application is suspended. Every call that reaches
// the mixer is traced as a "sound" event.
class Audio {
public:
    static constexpr int kChannels = 32;
    // Channels 1 to kReserved are only used when asked for by number.
    static constexpr int kReserved = 4;

    Audio(Runtime& rt, std::unique_ptr<AudioBackend> backend);
    ~Audio();
    static Audio* current();

    struct Sound {
        int id = 0;
        std::string name;
    };
    // A sound held in memory; the name is what the trace calls it. Null id on failure (logged).
    Sound loadSound(const std::string& resourcePath, const std::string& name);
    // A sound decoded as it plays, so opening it costs next to nothing however long it is.
    Sound loadStream(const std::string& resourcePath, const std::string& name);
    void dispose(Sound& s);

    // Plays a sound; channel 0 lets the mixer pick a free one; loops -1 is forever.
    int play(const Sound& s, int channel = 0, int loops = 0);
    void stop(int channel);
    bool isChannelPlaying(int channel) const;
    void setVolume(float volume, int channel);
    float getVolume(int channel) const;
    // Fades the channel's volume to a target over ms on the runtime's clock.
    void fade(int channel, float volume, double ms);

    AudioBackend& backend() { return *backend_; }

private:
    void advance();
    struct Fade {
        bool active = false;
        float from = 0, to = 0;
        double start = 0, time = 0;
    };
    Runtime& rt_;
    std::unique_ptr<AudioBackend> backend_;
    float volumes_[kChannels + 1];
    Fade fades_[kChannels + 1];
    std::string playing_[kChannels + 1];
    int frameListener_ = 0, systemListener_ = 0;
    Audio* previous_ = nullptr;
};

}  // namespace engine

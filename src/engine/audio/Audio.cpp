/*
 * Passes sound calls on to a backend and keeps, for each channel, the volume, the fade and the
 * name last played there. The arrays are indexed by channel number, with slot 0 spare, so a
 * channel is checked to be 1 to 32 before it is used as an index. A fade records its end points
 * and start time; the frame listener then drives it through advance(). Building an Audio makes it
 * the current one, and destroying the current one puts its predecessor back.
 */
#include "engine/audio/Audio.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {

namespace {
Audio* gCurrent = nullptr;
bool validChannel(int c) { return c >= 1 && c <= Audio::kChannels; }
}  // namespace

// Ids count up from 1 because 0 means failure.
int SilentAudio::load(const std::string& path) { return Files::exists(path) ? next_++ : 0; }

int SilentAudio::play(int sound, int channel, int) {
    if (sound <= 0) return 0;
    // Channel 0 is answered with 5, the first unreserved channel, each time, since nothing here
    // stays busy.
    return channel > 0 ? channel : Audio::kReserved + 1;
}

Audio::Audio(Runtime& rt, std::unique_ptr<AudioBackend> backend) : rt_(rt), backend_(std::move(backend)) {
    for (int c = 0; c <= kChannels; ++c) volumes_[c] = 1.f;
    frameListener_ = rt_.addFrameListener([this](const FrameEvent&) { advance(); });
    // The phone's audio stops with the app in the background and comes back with it.
    systemListener_ = rt_.addSystemListener([this](const SystemEvent& e) {
        if (e.type == SystemEventType::ApplicationSuspend) backend_->pauseAll();
        if (e.type == SystemEventType::ApplicationResume) backend_->resumeAll();
    });
    previous_ = gCurrent;
    gCurrent = this;
}

Audio::~Audio() {
    if (Runtime::exists()) {
        rt_.removeFrameListener(frameListener_);
        rt_.removeSystemListener(systemListener_);
    }
    if (gCurrent == this) gCurrent = previous_;
}

Audio* Audio::current() { return gCurrent; }

Audio::Sound Audio::loadSound(const std::string& resourcePath, const std::string& name) {
    Sound s{backend_->load(Files::resourcePath(resourcePath)), name};
    if (!s.id) Log::error("sound " + resourcePath + " could not be loaded; it will be silent");
    return s;
}

Audio::Sound Audio::loadStream(const std::string& resourcePath, const std::string& name) {
    Sound s{backend_->loadStream(Files::resourcePath(resourcePath)), name};
    if (!s.id) Log::error("music " + resourcePath + " could not be opened; it will be silent");
    return s;
}

void Audio::dispose(Sound& s) {
    if (s.id) backend_->release(s.id);
    // With the id zeroed, a second dispose does nothing and a later play answers 0.
    s.id = 0;
}

int Audio::play(const Sound& s, int channel, int loops) {
    if (!s.id) return 0;
    int c = backend_->play(s.id, channel, loops);
    if (validChannel(c)) {
        playing_[c] = s.name;
        // The new sound takes the channel's kept volume, so a volume set before play still counts.
        backend_->setVolume(c, volumes_[c]);
    }
    if (Trace::isOpen()) Trace::emit("sound", {{"action", "play"}, {"name", s.name}, {"channel", c}, {"loops", loops}});
    return c;
}

void Audio::stop(int channel) {
    if (!validChannel(channel)) return;
    if (Trace::isOpen()) Trace::emit("sound", {{"action", "stop"}, {"name", playing_[channel]}, {"channel", channel}});
    backend_->stop(channel);
    // The volume stays where the fade had brought it, and the next play on this channel starts
    // there.
    fades_[channel].active = false;
}

bool Audio::isChannelPlaying(int channel) const { return validChannel(channel) && backend_->isPlaying(channel); }

void Audio::setVolume(float volume, int channel) {
    if (!validChannel(channel)) return;
    volumes_[channel] = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    fades_[channel].active = false;
    backend_->setVolume(channel, volumes_[channel]);
}

float Audio::getVolume(int channel) const { return validChannel(channel) ? volumes_[channel] : 0.f; }

void Audio::fade(int channel, float volume, double ms) {
    if (!validChannel(channel)) return;
    if (Trace::isOpen())
        Trace::emit("sound", {{"action", "fade"}, {"name", playing_[channel]}, {"channel", channel}, {"volume", volume}, {"time", ms}});
    // Starting from the volume of this moment lets a new fade take over from a running one without
    // a jump.
    fades_[channel] = Fade{true, volumes_[channel], volume, rt_.now(), ms};
    if (ms <= 0) advance();
}

void Audio::advance() {
    for (int c = 1; c <= kChannels; ++c) {
        Fade& f = fades_[c];
        if (!f.active) continue;
        // Worked out from the start time, not added up frame by frame: fading 1 to 0 over 500 ms,
        // 125 ms in gives k = 0.25 and volume 0.75.
        double k = f.time > 0 ? (rt_.now() - f.start) / f.time : 1.0;
        if (k >= 1.0) {
            k = 1.0;
            f.active = false;
        }
        volumes_[c] = static_cast<float>(f.from + (f.to - f.from) * k);
        backend_->setVolume(c, volumes_[c]);
    }
}

}  // namespace engine

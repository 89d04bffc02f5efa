#pragma once

#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Script.h"

namespace engine {
class Runtime;
class SceneManager;
namespace sdl {
class SdlVideo;
}  // namespace sdl
class Audio;
class PhysicsWorld;
namespace services {
class Services;
}  // namespace services
}  // namespace engine
namespace game {
class ControlFocus;
class GameContext;
}  // namespace game
namespace autoplay {
class Autoplayer;
}

namespace app {

// The phone simulator: the game on a window's real clock, or headless on a virtual clock
// that advances exactly 1000 / fps ms a frame, driven by an optional script.
class Simulator {
public:
    explicit Simulator(CommandLine cl);
    ~Simulator();
    // Runs until the end of --seconds, a quit, or the application closing. Answers the exit
    // status (0, or 1 when the video could not be opened).
    int run();
    // Loads the script; false with a message naming the line when it does not parse.
    bool loadScript(std::string& error);

private:
    bool setUp(std::string& error);
    // Sets the resource directory from --data-dir, $UMBRAWOOD_DATA_DIR or the binary's place;
    // false with the folders looked in when none holds the assets.
    bool findAssets(std::string& error);
    // --reset: moves the documents folder aside whole, so nothing of the player's is lost.
    bool resetDocuments(std::string& error);
    // Runs the script commands due at simulator time t; answers false on quit.
    bool runScript(double t);
    void screenshot(const std::string& name);
    // The layers file and text-free picture beside the screenshot base.png.
    bool screenshotLayers(const std::string& base, std::string& error);
    void pushRelease(double t, float x, float y);

    CommandLine cl_;
    std::vector<ScriptCommand> script_;
    size_t next_ = 0;
    // The releases of taps, due after every script command of the same time and in the order
    // their taps came: a heap, so a script of a million taps is scheduled in n log n.
    struct PendingRelease {
        double time;
        unsigned long long order;
        float x, y;
        bool operator<(const PendingRelease& o) const {
            return time != o.time ? time > o.time : order > o.order;  // earliest on top
        }
    };
    std::priority_queue<PendingRelease> releases_;
    unsigned long long releaseOrder_ = 0;
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<game::GameContext> context_;
    std::unique_ptr<game::ControlFocus> focus_;
    std::unique_ptr<engine::sdl::SdlVideo> video_;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::services::Services> services_;
    std::unique_ptr<autoplay::Autoplayer> autoplayer_;
    // Simulator time in ms: the phone's wall clock of a headless run, running on while suspended.
    double simMs_ = 0;
    double suspendedSince_ = -1, suspendedTotal_ = 0;
};

}  // namespace app

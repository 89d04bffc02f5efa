#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/Replay.h"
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

// The phone simulator: the game in steps of exactly 1000 / fps ms of game time, headless as
// fast as it runs, or in a window as many as the wall clock owes; driven by the window, a
// script, the autoplayer or a replay, and recording what reached it when asked (always in a
// window).
class Simulator {
public:
    explicit Simulator(CommandLine cl);
    ~Simulator();
    // Runs until the end of --seconds, a quit, or the application closing. Answers the exit
    // status (0, or 1 when the video could not be opened).
    int run();
    // Loads the script or the replay; false with a message naming the line when it does not
    // parse. A replay of another version leaves replayProblem() OtherVersion.
    bool loadScript(std::string& error);
    Replay::Problem replayProblem() const { return replayProblem_; }
    // Reads a file that should be a replay, refusing one too big to be one.
    static bool readReplayFile(const std::string& path, std::string& text, std::string& error);
    // One line about a session: the best run's score, levels and cause, and the game time.
    static std::string describe(const Replay& r);

    // The window shows at most this many steps' worth of catching up per displayed frame.
    static constexpr int kMaxStepsPerFrame = 4;
    // Replays of windowed sessions kept in the documents folder, besides the best one.
    static constexpr size_t kKeptReplays = 10;
    static constexpr const char* kBestReplay = "best.replay";

    // Called before each frame the game runs (before the autoplayer decides its input) and just
    // after it, with the simulator's time in ms; tests watch steady frames through it.
    std::function<void(double simMs, bool after)> frameWatch;
    // What the run is made of, once run() has set it up (null before).
    engine::Runtime* runtime() const { return rt_.get(); }
    engine::sdl::SdlVideo* video() const { return video_.get(); }
    game::GameContext* context() const { return context_.get(); }

private:
    bool setUp(std::string& error);
    // Sets the resource directory from --data-dir, $UMBRAWOOD_DATA_DIR or the binary's place;
    // false with the folders looked in when none holds the assets.
    bool findAssets(std::string& error);
    // --reset: moves the documents folder aside whole, so nothing of the player's is lost.
    bool resetDocuments(std::string& error);
    bool loadReplay(std::string& error);
    // Runs step i (the frame of game time i / fps); false when the run stops there.
    bool advance(long i);
    // Window: the steps the wall clock owes now.
    int stepsDue();
    // After the first frame shown in a window: what it did not need is loaded.
    void warmUp();
    void showFrame(int steps, double updateMs);
    void debugKey(int f);
    void startRecording();
    void listen();
    // Replays: false once the two runs part (at partedAt_).
    bool replayAgrees(bool atEnd);
    bool parted(long frame, const std::string& why);
    void saveRecording(const Replay& r);
    // Writes what the session recorded and, for a replay, checks it; answers the exit status.
    int finish();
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
    double frameMs_ = 1000.0 / 60, endMs_ = -1;
    // The last step run; inputs and events belong to the next.
    long lastStep_ = 0;
    FramePacer pacer_{1000.0 / 60, kMaxStepsPerFrame};
    std::unique_ptr<ReplayRecorder> recorder_;
    // A replay: the file's record, the inputs given so far, and the record of this run.
    std::unique_ptr<Replay> replay_;
    Replay::Problem replayProblem_ = Replay::Problem::None;
    size_t replayNext_ = 0, compared_ = 0;
    std::unique_ptr<ReplayRecorder> replayed_;
    std::string replayDocuments_;
    long partedAt_ = -1;
    std::string partedWhy_;
    // The developer's view (--debug in a window).
    bool overlay_ = false, debugPaused_ = false, debugStep_ = false;
    bool warmed_ = false;  // warmUp() has run
    std::deque<double> shown_;
    double lastDrawMs_ = 0;
};

}  // namespace app

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoplaySkill.h"
#include "autoplay/Planner.h"
#include "autoplay/RunLog.h"
#include "autoplay/Situation.h"
#include "autoplay/SituationReader.h"
#include "autoplay/SlicedPlanner.h"

namespace engine {
class Runtime;
class Scene;
class SceneManager;
}  // namespace engine
namespace game {
class PlayWindow;
}

namespace autoplay {

// A player that plays the real game through the touch interface only. Before every frame it
// looks at the screen (the scenes, the controls by their ids, and in play the hero, the objects
// of the blocks in play and the energy), decides, and presses or releases at content
// coordinates through the runtime's touch input, the path the mouse takes. It moves, adds and
// removes nothing in the game.
//
// From the home screen it taps the hero, continues the help when it opens, jumps as the
// Planner says, and plays one run: it stops a little after the run ends (or once the level
// given as untilLevel is crossed). What it saw on the way is in its RunLog and the trace.
class Autoplayer {
public:
    struct Options {
        double skill = 1.0;
        uint64_t seed = 1;
        // Stop once this level is crossed; -1 plays on to the end of the run.
        int untilLevel = -1;
        // How long to stay after the run has ended, so its end can be seen.
        double lingerMs = 2000.0;
    };

    Autoplayer(engine::Runtime& rt, engine::SceneManager& scenes, Options options);
    ~Autoplayer();

    // Model frames of planning one game frame may run (a check of a kept plan aside): a plan that
    // needs more is spread over the frames that follow.
    static constexpr int kPlanSlice = 8000;

    // Called before each frame; answers false when the player is done and the game may stop.
    bool beforeFrame();
    const RunLog& log() const { return log_; }
    // Plans made and model frames run, for the bench.
    long plans() const { return plans_; }
    long modelFrames() const { return modelFrames_; }
    // Model frames run so far by plans and by the checks of kept plans together.
    long workFrames() const { return modelFrames_ + checkFrames_; }

private:
    struct Touch {
        long frame = 0;
        bool press = true;
        float x = 0.f, y = 0.f;
    };
    enum class Phase { Menus, Playing, Ending, Done };

    void menus();
    void play(const game::PlayWindow& window);
    void endRun(const game::PlayWindow& window);
    // Taps the control with that id when it is on screen; true when a tap was posted.
    bool tapControl(engine::Scene* scene, const std::string& id);
    void schedule(long frame, bool press, float x, float y);
    void postDue();
    // Whether a creature that was untouched last frame has been struck since.
    bool creatureStruck(const game::PlayWindow& window) const;
    // Takes the plan the sliced planner has finished (begun in frame planBegan_).
    void adopt();
    void emitStats() const;

    engine::Runtime& rt_;
    engine::SceneManager& scenes_;
    Options options_;
    AutoplaySkill skill_;
    SituationReader reader_;
    Situation situation_;
    Planner planner_;  // for the checks of kept plans
    SlicedPlanner sliced_{kPlanSlice};
    long planBegan_ = -1;
    Planner::Plan plan_;
    RunLog log_;
    Phase phase_ = Phase::Menus;
    std::vector<Touch> touches_;
    std::vector<const void*> untouched_;
    long next_ = 0;  // the frame about to run
    double lastTapMs_ = -1e9;
    double endedMs_ = 0.0;
    // The jump under way: the press's frame and the frame of its release.
    long pressFrame_ = -1, releaseFrame_ = -1;
    bool released_ = true;
    long planFrame_ = -1000, checkFrame_ = -1000;
    long planPressFrame_ = -1, planReleaseFrame_ = -1, planLandFrame_ = -1;
    float lastEnergy_ = 100.f;
    bool firstJump_ = false;
    long plans_ = 0, modelFrames_ = 0, checks_ = 0, checkFrames_ = 0;
};

}  // namespace autoplay

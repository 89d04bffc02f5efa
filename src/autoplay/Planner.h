#pragma once

#include <vector>

#include "autoplay/HazardForecast.h"
#include "autoplay/PlanWorld.h"
#include "autoplay/Situation.h"

namespace autoplay {

// Chooses the next jump. From the situation it runs the model of the hero (PlanWorld) ahead:
// once without jumping, then a jump from each of a set of later frames with each press length
// the touch can give, each to its landing; the best few landings are tried again one jump
// further. A way is judged by the energy it ends with (leaves, the drain, creatures struck),
// the ground it gains, how close it passes the dangers and how much it still works when the
// jump comes a frame early or late. Ways that die are never taken.
class Planner {
public:
    struct Settings {
        // No press may start sooner than this many frames from now (a reaction delay).
        int earliestPress = 0;
        // Units kept between the hero and a saw, a mace or a creature.
        float dangerMargin = 2.f;
    };

    // What to do: press at frame pressAt (relative to the next frame, 0 = now; negative when
    // the press is already down) and release at releaseAt, for a jump of `press` seconds.
    struct Plan {
        bool found = false;
        int pressAt = 0, releaseAt = 0;
        float press = 0.f;
        float value = 0.f;
        // Where the planned jump lands, in frames from now; -1 when the way is to wait.
        int landsAt = -1;
        // The rock it lands on (the game's object) and where on it, from the rock's anchor.
        const void* landRock = nullptr;
        float landOffset = 0.f;
        int leaves = 0;
        bool wait = false;  // nothing better than not jumping for now
        // No landing was found to lead on: the plan is the best single jump there is.
        bool blind = false;
        int looked = 0, viable = 0;
        int nextRelease = -1;
        float nextPress = 0.f;
    };

    // Plans from a situation in which the hero can act (its body awake, the world running).
    // heldFrames: how many frames ago the press now down was delivered, or -1 with no press.
    Plan plan(const Situation& s, int heldFrames, const Settings& settings);
    // Whether a plan (its frames counted from the coming frame) still lands where it meant to
    // from this situation: far cheaper than planning again.
    bool check(const Situation& s, const Plan& plan, const Settings& settings);
    // The hero's way under a plan (then without jumping), frame by frame: y and ground gained.
    std::vector<std::pair<float, float>> path(const Situation& s, const Plan& plan, int frames);
    // Frames the forecast and the search look ahead.
    static constexpr int kHorizon = 600;
    // Statistics of the last plan, for tuning and the bench.
    int lastFrames() const { return frames_; }
    const HazardForecast& forecast() const { return forecast_; }

private:
    using State = PlanWorld::State;
    struct Outcome {
        bool alive = false;
        State end;
        int releaseAt = 0, pressAt = 0;
        float press = 0.f;
        float value = 0.f;
        int next = -1;
        float nextPress = 0.f;
    };
    Outcome lastChild_;

    // Runs without jumping for up to n frames from st, keeping every state (stops on death).
    void rollout(const State& st, int n, std::vector<State>& out);
    // From before (the state before frame `release`), a jump in that frame to its landing.
    Outcome flight(const State& before, float press);
    float value(const State& st) const;
    // The best value one jump further from a landing (or from waiting there), counting only
    // places from which there is a way on.
    float lookAhead(const Outcome& o, int pressAfter);
    float lookAheadWithin(const Outcome& o, int pressAfter);
    bool leadsOn(const Outcome& c, int depth);

    HazardForecast forecast_;
    PlanWorld world_;
    State root_;
    std::vector<State> rollout_, subRollout_;
    std::vector<Outcome> outcomes_, children_;
    float leafWeight_ = 1.f;
    float margin_ = 2.f;
    int leadDepth_ = 1;
    int frames_ = 0;
};

}  // namespace autoplay

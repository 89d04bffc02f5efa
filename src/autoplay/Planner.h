#pragma once

#include <array>
#include <vector>

#include "autoplay/HazardForecast.h"
#include "autoplay/PlanWorld.h"
#include "autoplay/Situation.h"

namespace autoplay {

// Chooses the next jump. From the situation it runs the model of the hero (PlanWorld) ahead:
// once without jumping, then a jump from each of a set of later frames with each press length
// the touch can give, each to its landing. The best landings are tried a jump further, and a
// place one jump on counts only if it leads on again (a further jump lands, or standing there
// is safe for a while). A way is judged by the energy it ends with (leaves, the drain,
// creatures struck), the ground it gains, how close it passes the dangers, how many ways lead
// on from its landing and how much it still works when the jump comes a frame early or late.
// Ways that die are never taken; a plan spends a bounded number of model frames.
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
        // Where the planned jump lands, in frames from now; -1 when the way is to wait.
        int landsAt = -1;
        // The rock it lands on (the game's object) and where on it, from the rock's anchor.
        const void* landRock = nullptr;
        float landOffset = 0.f;
        bool wait = false;  // nothing better than not jumping for now
        // The jump after this one that the plan counted on (release frame from now, press).
        int nextRelease = -1;
        float nextPress = 0.f;
    };

    // Told of each model frame a plan runs, and may hold the plan there until the game has moved
    // on (a plan spread over several frames); floor() is how many game frames have passed since
    // the plan began, so a press sooner than that can no longer be made.
    class Pacer {
    public:
        virtual ~Pacer() = default;
        virtual void frame(int frames) = 0;
        virtual int floor() const = 0;
    };

    Planner();
    // Plans from a situation in which the hero can act (its body awake, the world running).
    // heldFrames: how many frames ago the press now down was delivered, or -1 with no press.
    Plan plan(const Situation& s, int heldFrames, const Settings& settings);
    // Whether a plan (its frames counted from the coming frame) still lands where it meant to
    // from this situation: far cheaper than planning again.
    bool check(const Situation& s, const Plan& plan, const Settings& settings);
    // The hero's way under a plan and its next jump (then without jumping), frame by frame:
    // its y and the ground gained, for tests and for looking at a plan.
    std::vector<std::pair<float, float>> path(const Situation& s, const Plan& plan, int frames);
    // Frames the forecast and the search look ahead.
    static constexpr int kHorizon = 600;
    // Model frames the last plan or check ran, for the statistics.
    int lastFrames() const { return frames_; }
    // Forecasts the chains from the same kept runs as other (see HazardForecast).
    void shareChainsWith(Planner& other) { forecast_.shareChainsWith(other.forecast_); }
    // Model frames the plans run are reported to this one (none when nullptr).
    void setPacer(Pacer* pacer) { pacer_ = pacer; }
    // The most model frames a check runs: the wait to the release, the flight and its footing.
    static constexpr int kMostCheckFrames = 120 + 1 + 110 + 5;
    // The most landings a plan looks at a jump further.
    static constexpr int kMostLooked = 24;

private:
    using State = PlanWorld::State;
    struct Outcome {
        bool alive = false;
        State end;
        int releaseAt = 0, pressAt = 0;
        float press = 0.f;
        float value = 0.f;
        int next = -1;  // the jump after it that lookAhead counted on
        float nextPress = 0.f;
        float judged = 0.f;  // its worth a jump further on, once judged
    };
    // One more model frame run.
    void tick() {
        ++frames_;
        if (pacer_) pacer_->frame(frames_);
    }
    int floor() const { return pacer_ ? pacer_->floor() : 0; }

    // Runs without jumping for up to n frames from st, keeping every state (stops on death).
    void rollout(const State& st, int n, std::vector<State>& out);
    // From before (the state before frame `release`), a jump in that frame to its landing;
    // after, when known, is that frame run without the jump.
    Outcome flight(const State& before, const State* after, float press);
    float value(const State& st) const;
    // Sets order_ to v's indices, best value first.
    void sortByValue(const std::vector<Outcome>& v);
    // The best value one jump further from a landing (or from waiting there), counting only
    // places from which there is a way on.
    // The landings looked at a jump further are looked at again when none led on far enough;
    // the places one jump on found from each the first time (the search before the test of
    // which lead on) are kept, by the landing's place in the look.
    struct KeptStep {
        int frames = -1;  // model frames a flight took; -1 marks a release frame begun
        int child = -1;   // the place it reached, in keptChildren_, when it lands
    };
    struct Kept {
        bool complete = false, wait = false;
        int rolloutFrames = 0;
        int firstStep = 0, steps = 0, firstChild = 0;
    };
    float lookAhead(const Outcome& o, int pressAfter, int slot);
    float lookAheadWithin(const Outcome& o, int pressAfter, int slot);
    // Runs the places one jump on from a landing into children_, keeping them in kept.
    void searchChildren(const Outcome& o, int pressAfter, Kept& kept);
    // The same from what was kept.
    void replay(const Kept& kept);
    bool leadsOn(const Outcome& c, int depth);

    HazardForecast forecast_;
    PlanWorld world_;
    State root_;
    std::vector<State> rollout_, subRollout_;
    std::vector<Outcome> outcomes_, children_, sorted_;
    std::vector<int> order_;  // of the outcomes or places last sorted, best first
    std::vector<int> looked_;
    std::array<Kept, kMostLooked> kept_{};
    std::vector<KeptStep> keptSteps_;
    std::vector<Outcome> keptChildren_;
    Outcome lastChild_;  // the child lookAhead took its value from
    float leafWeight_ = 1.f;
    float margin_ = 2.f;
    int leadDepth_ = 1;
    int frames_ = 0;
    Pacer* pacer_ = nullptr;
    // The model frame count past which the look a jump further gives up.
    int cap_ = 0;
};

}  // namespace autoplay

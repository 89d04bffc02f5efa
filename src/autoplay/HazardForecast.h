#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "autoplay/Situation.h"

namespace autoplay {

// Where every danger and leaf of a situation will be, frame by frame, if the world did not
// scroll: the player's plans run in the frame of the rocks, where only the objects' own
// motions remain. Saws spin; bats fly, spiders climb and maces are pulled by the same hand-run
// eases the game runs; a swinging mace's chain is run ahead in a physics world of its own,
// from the state the game's world holds now. None of it depends on the hero, so it is worked
// out once per plan.
class HazardForecast {
public:
    struct Pose {
        float x = 0.f, y = 0.f, angle = 0.f;
    };

    HazardForecast();
    ~HazardForecast();
    HazardForecast(const HazardForecast&) = delete;
    HazardForecast& operator=(const HazardForecast&) = delete;
    // Runs the chains from the same kept runs as other does, so a chain one of them ran afresh
    // serves the other's next forecast too. (A run is only ever run further, never changed, and
    // one a forecast takes poses from stays until its next build, so a forecast in use is not
    // changed by the other's builds.)
    void shareChainsWith(HazardForecast& other);
    // Works out poses for frames 0 .. frames − 1 of the coming frames (frame 0 is the next
    // frame: its pose is the one the physics step of that frame sees). A swinging chain is run
    // only as far as its poses are asked for, so the frame a chain is first seen in does not pay
    // for all of its run.
    void build(const Situation& s, int frames);
    int frames() const { return frames_; }
    int count() const { return static_cast<int>(hazards_.size()); }
    const Situation::Hazard& hazard(int i) const { return *hazards_[static_cast<size_t>(i)]; }
    // The pose of hazard i in frame k; frames past the horizon keep the last pose.
    const Pose& pose(int i, int k) const {
        k = std::clamp(k, 0, frames_ - 1);
        if (k >= filled_[static_cast<size_t>(i)]) fill(i, k);
        return poses_[static_cast<size_t>(i * frames_ + k)];
    }
    // The same pose as a transform in metres, worked out once per forecast (the model tests
    // the hero against it many times).
    const b2Transform& transform(int i, int k) const {
        k = std::clamp(k, 0, frames_ - 1);
        if (k >= filled_[static_cast<size_t>(i)]) fill(i, k);
        return transforms_[static_cast<size_t>(i * frames_ + k)];
    }
    // Lowest and highest x the hazard takes over the horizon, its outline included (for a chain,
    // its whole run is worked out to answer).
    float minX(int i) const {
        complete(i);
        return span_[static_cast<size_t>(i)].first;
    }
    float maxX(int i) const {
        complete(i);
        return span_[static_cast<size_t>(i)].second;
    }
    // Whether all of hazard i's poses are worked out.
    bool known(int i) const { return filled_[static_cast<size_t>(i)] >= frames_; }
    // The lowest and highest x over the frames worked out so far, its outline included: within
    // minX and maxX.
    float knownMinX(int i) const { return span_[static_cast<size_t>(i)].first; }
    float knownMaxX(int i) const { return span_[static_cast<size_t>(i)].second; }

private:
    // A chain run ahead once is reused while it still matches where the ball is: the chain's
    // own world is the dearest part of a forecast. A run stands for `length` frames from the
    // situation it was run from and is run only as far as forecasts ask, in a world of its own.
    struct SwingRun {
        const void* id = nullptr;
        long frame = 0;  // the situation's frame it was run from
        float scrolled = 0.f;
        int length = 0;
        std::vector<Pose> poses;  // the frames run so far
        int users = 0;            // the kept list and each forecast taking poses from it
        float dt = 1.f / 60.f;
        std::unique_ptr<b2World> world;
        std::vector<b2Body*> bodies;
        b2Body* ball = nullptr;
    };
    // The runs and the kept list; forecasts may share them (see shareChainsWith).
    struct Chains {
        Chains();
        std::vector<SwingRun> runs;
        std::vector<int> kept;  // runs kept for reuse, oldest first
    };
    // Where a chain hazard's poses come from.
    struct FromRun {
        int run = -1;
        long offset = 0;
        float shift = 0.f;
        bool fresh = false;  // run from this situation: its poses as they are
    };
    static void prepareRun(SwingRun& run);
    void startSwing(SwingRun& run, const Situation::Swing& swing, float dt);
    // Runs the chain on until frame n of the run is there (or the run's length).
    void runTo(SwingRun& run, long n) const;
    FromRun swing(const Situation& s, const Situation::Hazard& z, int frames);
    void release(int run);
    // Works out hazard i's poses up to frame k.
    void fill(int i, int k) const;
    void complete(int i) const {
        if (!known(i)) fill(i, frames_ - 1);
    }
    std::shared_ptr<Chains> chains_;

    std::vector<const Situation::Hazard*> hazards_;
    mutable std::vector<Pose> poses_;  // hazard-major, frames_ each
    mutable std::vector<b2Transform> transforms_;
    mutable std::vector<std::pair<float, float>> span_;
    mutable std::vector<int> filled_;  // frames worked out, of each hazard
    std::vector<FromRun> from_;        // for each hazard (run −1 unless a chain)
    int frames_ = 0;
};

}  // namespace autoplay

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
    // Runs the chains from the same kept runs as other does, so a chain one of them ran afresh
    // serves the other's next forecast too. (Only a build runs chains, and a build copies what
    // it takes, so a forecast in use is not changed by the other's builds.)
    void shareChainsWith(HazardForecast& other) { chains_ = other.chains_; }
    // Works out poses for frames 0 .. frames − 1 of the coming frames (frame 0 is the next
    // frame: its pose is the one the physics step of that frame sees).
    void build(const Situation& s, int frames);
    int frames() const { return frames_; }
    int count() const { return static_cast<int>(hazards_.size()); }
    const Situation::Hazard& hazard(int i) const { return *hazards_[static_cast<size_t>(i)]; }
    // The pose of hazard i in frame k; frames past the horizon keep the last pose.
    const Pose& pose(int i, int k) const {
        return poses_[static_cast<size_t>(i * frames_ + std::clamp(k, 0, frames_ - 1))];
    }
    // The same pose as a transform in metres, worked out once per forecast (the model tests
    // the hero against it many times).
    const b2Transform& transform(int i, int k) const {
        return transforms_[static_cast<size_t>(i * frames_ + std::clamp(k, 0, frames_ - 1))];
    }
    // Lowest and highest x the hazard takes over the horizon, its outline included.
    float minX(int i) const { return span_[static_cast<size_t>(i)].first; }
    float maxX(int i) const { return span_[static_cast<size_t>(i)].second; }

private:
    // A chain run ahead once is reused while it still matches where the ball is: the chain's
    // own world is the dearest part of a forecast.
    struct SwingRun {
        const void* id = nullptr;
        long frame = 0;  // the situation's frame it was run from
        float scrolled = 0.f;
        std::vector<Pose> poses;
    };
    // The kept runs and the chains' world; forecasts may share them (see shareChainsWith).
    struct Chains {
        Chains();
        std::vector<SwingRun> swings;
        std::vector<std::vector<Pose>> spare;  // the poses' room of runs let go
        std::unique_ptr<b2World> world;
        std::vector<b2Body*> bodies;
    };
    void runSwing(const Situation::Swing& swing, int frames, float dt, Pose* out);
    void swing(const Situation& s, const Situation::Hazard& z, int frames, Pose* out);
    std::shared_ptr<Chains> chains_;

    std::vector<const Situation::Hazard*> hazards_;
    std::vector<Pose> poses_;  // hazard-major, frames_ each
    std::vector<b2Transform> transforms_;
    std::vector<std::pair<float, float>> span_;
    int frames_ = 0;
};

}  // namespace autoplay

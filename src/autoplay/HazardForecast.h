#pragma once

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
    // Works out poses for frames 0 .. frames − 1 of the coming frames (frame 0 is the next
    // frame: its pose is the one the physics step of that frame sees).
    void build(const Situation& s, int frames);
    int frames() const { return frames_; }
    int count() const { return static_cast<int>(hazards_.size()); }
    const Situation::Hazard& hazard(int i) const { return *hazards_[static_cast<size_t>(i)]; }
    // The pose of hazard i in frame k; frames past the horizon keep the last pose.
    const Pose& pose(int i, int k) const;
    // The same pose as a transform in metres, worked out once per forecast (the model tests
    // the hero against it many times).
    const b2Transform& transform(int i, int k) const;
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
    void runSwing(const Situation::Swing& swing, int frames, float dt, Pose* out);
    void swing(const Situation& s, const Situation::Hazard& z, int frames, Pose* out);
    std::vector<SwingRun> swings_;
    std::vector<std::vector<Pose>> spare_;  // the poses' room of runs let go
    std::unique_ptr<b2World> chainWorld_;
    std::vector<b2Body*> chainBodies_;

    std::vector<const Situation::Hazard*> hazards_;
    std::vector<Pose> poses_;  // hazard-major, frames_ each
    std::vector<b2Transform> transforms_;
    std::vector<std::pair<float, float>> span_;
    int frames_ = 0;
};

}  // namespace autoplay

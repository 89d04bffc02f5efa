#pragma once

#include <functional>
#include <string>

#include "engine/Timers.h"
#include "game/core/View.h"
#include "game/core/FPSManager.h"

namespace game {

// The big leaf above a menu screen's title: an atlas image, scaled. It can drift down from
// above the screen (the home screen's entrance) or flutter down the whole screen and settle
// above the ground (the end of the last level).
class TitleLeaf : public View, public FrameListener {
public:
    struct Opts : Options {
        std::string frame = "big_leaf";
        float scale = 1.f;
    };
    static constexpr int DRIFT_STEPS = 125;
    static constexpr double DRIFT_INTERVAL = 10.0;                       // ms
    static constexpr float DRIFT_FALL = 1.2f;                            // units a step
    static constexpr float FLIGHT_FALL = 0.5f;                           // units a frame
    static constexpr double SETTLE_TIME = 5000.0, SETTLE_DELAY = 100.0;  // ms

    float flyTime = 0.f;  // seconds since the flight began
    float destY = 0.f;    // where the flight ends
    std::function<void()> onComplete;

    void onCreate(const Options& options) override;
    // Puts the leaf above the screen and drifts it down 150 units, swaying; then calls done.
    void animate(std::function<void()> done = {});
    // Puts the leaf above the screen and lets it fall, a fixed amount a frame, to destY; then
    // it glides to the centre and calls complete.
    void animateFinishGame(std::function<void()> complete);
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void preDestroy() override;
    bool flying() const { return flying_; }

private:
    void settle();

    engine::TimerId driftTimer_ = 0;
    int driftStep_ = 0;
    std::function<void()> driftDone_;
    bool flying_ = false;
};

}  // namespace game

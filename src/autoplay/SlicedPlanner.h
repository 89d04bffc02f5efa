#pragma once

#include <ucontext.h>

#include <memory>

#include "autoplay/Planner.h"
#include "autoplay/Situation.h"

namespace autoplay {

// Runs a plan a slice of model frames at a time, one slice per game frame, so no frame pays for
// a whole plan. The plan runs as a coroutine on a stack of its own, on the game's thread: it
// hands back at a fixed count of model frames and goes on from there in the next frame, so a
// plan and its result are the same however fast the machine is. The plan knows how many game
// frames have passed since it began (Planner::Pacer::floor) and takes no press that is already
// too late.
class SlicedPlanner : private Planner::Pacer {
public:
    explicit SlicedPlanner(int slice);
    ~SlicedPlanner() override;
    SlicedPlanner(const SlicedPlanner&) = delete;
    SlicedPlanner& operator=(const SlicedPlanner&) = delete;

    // Begins a plan from s, taken over by swapping (the caller gets a situation to read the next
    // frame into), and runs its first slice. True when the plan is done.
    bool start(Situation& s, const Planner::Settings& settings);
    // Runs the next slice of the plan under way; true when it is done.
    bool resume();
    bool busy() const { return busy_; }
    // The plan made (its frames counted from the frame it began in).
    const Planner::Plan& result() const { return result_; }
    Planner& planner() { return planner_; }
    // Model frames the plan under way or the last one has run.
    int frames() const { return frames_; }

private:
    void frame(int frames) override;
    int floor() const override { return slices_ - 1; }
    // Switches to the plan until it hands back (the game's side), and back (the plan's side).
    void toPlan();
    void toGame();
    static void entry(unsigned hi, unsigned lo);
    void work();

    Planner planner_;
    Situation situation_;
    Planner::Settings settings_;
    Planner::Plan result_;
    const int slice_;
    int until_ = 0, frames_ = 0, slices_ = 0;
    bool busy_ = false, done_ = false;
    std::unique_ptr<char[]> stack_;
    ucontext_t game_{}, plan_{};
    // Where the game's stack is, for AddressSanitizer's view of the switches.
    const void* gameStack_ = nullptr;
    size_t gameStackSize_ = 0;
};

}  // namespace autoplay

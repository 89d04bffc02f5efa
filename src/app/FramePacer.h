#pragma once

namespace app {

// How many fixed steps of game time a window owes the wall clock. Each step is exactly one
// frame of game time. The first falls due at the start, so the first frame shows without
// waiting one, and each next one a frame later; the steps owed are those due less those
// already run, so no time is lost to rounding or counted twice. After a stall (a dragged
// window, a slow disk) at most maxSteps run at once and the rest is dropped: the game slows
// down instead of spiralling into ever longer catch-ups.
class FramePacer {
public:
    FramePacer(double frameMs, int maxSteps) : frameMs_(frameMs), maxSteps_(maxSteps) {}
    void start(double nowMs) {
        startMs_ = nowMs;
        steps_ = 0;
    }
    // The steps to run now; counted as run.
    int due(double nowMs);
    // While held (the developer's pause) nothing is owed and nothing piles up.
    void hold(double nowMs) { startMs_ = nowMs - static_cast<double>(steps_ - 1) * frameMs_; }
    // Counts one step run outside the clock (the developer's single step).
    void extra() { ++steps_; }
    // When the next step falls due.
    double nextDueMs() const { return startMs_ + static_cast<double>(steps_) * frameMs_; }
    long steps() const { return steps_; }

private:
    double frameMs_;
    int maxSteps_;
    double startMs_ = 0;
    long steps_ = 0;
};

}  // namespace app

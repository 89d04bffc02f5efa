/*
 * Counts the steps due by the wall clock; past the cap it moves the start later, so dropped steps
 * stay dropped.
 */
#include "app/FramePacer.h"

#include <cmath>

namespace app {

int FramePacer::due(double nowMs) {
    long owed = static_cast<long>(std::floor((nowMs - startMs_) / frameMs_)) + 1 - steps_;
    if (owed > maxSteps_) {
        startMs_ += static_cast<double>(owed - maxSteps_) * frameMs_;
        owed = maxSteps_;
    }
    if (owed < 0) owed = 0;
    steps_ += owed;
    return static_cast<int>(owed);
}

}  // namespace app

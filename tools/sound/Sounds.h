#pragma once

#include "Synth.h"

namespace synth {

// The game's six sounds. Effects are mono (left == right); the music is stereo and exactly
// periodic, so the last sample leads into the first without a seam.
Buffer makeClick();
Buffer makeJump();
Buffer makeChain();
Buffer makeDie();
Buffer makeLeafCollect();
Buffer makeBackground();

// Length of the music loop in seconds.
constexpr double kLoopSeconds = 32.0;

}  // namespace synth

#pragma once

#include "Synth.h"

namespace synth {

// The game's sounds. Effects are mono (left == right); the music is stereo and exactly
// periodic, so the last sample leads into the first without a seam. The sounds heard most
// (click, jump, leaf) come in a few close variations, numbered from 0.
Buffer makeClick(int variation);
Buffer makeJump(int variation);
Buffer makeChain();
Buffer makeDie();
Buffer makeLeafCollect(int variation);
Buffer makeBackground();

constexpr int kClickVariations = 3;
constexpr int kJumpVariations = 4;
constexpr int kLeafVariations = 4;

// Length of the music loop in seconds.
constexpr double kLoopSeconds = 160.0;

// Integrated loudness (LUFS, Loudness.h) each file is made at, before encoding (MP3 loses
// about 0.4 LU of the highest frequencies). The music is quiet enough for an hour of play;
// the effects stand 3.5 to 7 LU above it: the click, brief and on screens without play, the
// least; the jump, heard several hundred times a game on a channel at 0.85, a little more;
// the rare die sound the most.
constexpr double kMusicLufs = -24.0;
constexpr double kClickLufs = -20.6;
constexpr double kJumpLufs = -18.1;  // -19.5 as played at the jump channel's 0.85
constexpr double kLeafLufs = -18.3;
constexpr double kChainLufs = -18.0;
constexpr double kDieLufs = -17.0;
// The music's peak: low enough that a jump and a leaf over it stay below full scale.
constexpr float kMusicCeiling = 0.22f;

}  // namespace synth

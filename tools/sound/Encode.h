#pragma once

#include <string>

#include "Synth.h"

namespace synth {

// 16-bit PCM WAV; mono when the buffer's sides are equal.
bool writeWav(const Buffer& b, const std::string& path);
// MP3 through LAME, with the encoder's delay and padding recorded in its info frame so that
// decoders that honour it (mpg123, which SDL_mixer uses) give back exactly these samples.
// `quality` is LAME's: 0 best and slowest, 9 fastest.
bool writeMp3(const Buffer& b, const std::string& path, int kbps, int quality = 2);

}  // namespace synth

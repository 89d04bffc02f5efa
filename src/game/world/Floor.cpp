#include "game/world/Floor.h"

#include "game/core/Screen.h"

namespace game {

namespace {
const char* const kRockFrames[] = {"floor_01", "floor_02", "floor_03", "floor_04", "floor_05"};
}  // namespace

void Floor::onCreate(const Options& options) {
    (void)options;
    Layout l;
    l.frames = kRockFrames;
    l.frameCount = ROCK_COUNT;
    l.anchorY = 1.f;
    l.gapLo = 2;
    l.gapHi = 5;
    // Teeth stand side by side, each centred half its width on.
    l.halfStep = true;
    l.endFromLeft = false;
    initStrip(l, Screen::BOTTOM + 5.f, ROCK_COUNT, ROCK_SPARES);
}

}  // namespace game

#include "Frames.h"

#include <algorithm>

namespace art {

std::vector<FrameDef> allFrames() {
    std::vector<FrameDef> out;
    addHeroFrames(out);
    addRockFrames(out);
    addHazardFrames(out);
    addCreatureFrames(out);
    addSceneryFrames(out);
    addLightFrames(out);
    addUiFrames(out);
    addIconFrames(out);
    addLeafFrames(out);
    // Frame indices follow the alphabetical order of the names; the toggles and the sprite
    // sequences rely on neighbours in it.
    std::sort(out.begin(), out.end(), [](const FrameDef& a, const FrameDef& b) { return a.name < b.name; });
    return out;
}

}  // namespace art

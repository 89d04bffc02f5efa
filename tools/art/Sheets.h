#pragma once

#include <string>

#include "Atlas.h"

namespace art {

// Every frame of the atlas on a dark ground with its name and untrimmed size, followed by
// the ten heroes with their eyes placed by the eye table: for people to look at.
bool writeContactSheet(const Atlas& atlas, const std::string& path);

// A play-screen mock-up composed from the frames as the game draws them (tints, blend modes,
// anchors, the road surface): to judge whether the art works together.
bool writePreview(const Atlas& atlas, cairo_surface_t* glowTexture, const std::string& path);

// The home screen mock-up: title lettering, title leaf, the hero, the controls.
bool writeHomePreview(const Atlas& atlas, const std::string& path);

}  // namespace art

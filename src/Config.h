#pragma once

#include <string>
#include <vector>

#include "engine/Display.h"

// The application settings the platform reads before any game code runs.
namespace config {

constexpr int FPS = 60;
constexpr const char* APP_NAME = "Umbrawood";

// The content area for a device of pw × ph pixels in portrait: 320 wide when the screen is
// more than 1.5 times as tall as wide, else 480 tall.
void contentSize(int pw, int ph, float& width, float& height);
// "@2x" from a content scale of 1.3, "@3x" from 2.5.
std::vector<engine::Display::Suffix> imageSuffixes();
// The letter-boxed display of such a device.
engine::Display displayFor(int pw, int ph);

}  // namespace config

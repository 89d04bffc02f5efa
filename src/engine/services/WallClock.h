#pragma once

#include <functional>

namespace engine::services {

// The phone's wall clock, which goes on while the app is in the background (the game's clock
// holds then). Windowed runs read the system clock; headless runs set it to the simulator's time
// and tests to their own.
namespace WallClock {
double nowSeconds();
// Replaces the source (seconds); an empty function goes back to the system clock.
void setSource(std::function<double()> secondsFn);
}  // namespace WallClock

}  // namespace engine::services

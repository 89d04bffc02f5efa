#pragma once

#include <string>

namespace game {

// A programming error (a view with no display object, a builder without its pool manager):
// prints the game's message for it and stops.
[[noreturn]] void fatal(const std::string& message);

}  // namespace game
